// The owned properties of a landlords' association and the administrators
// of the tenants' one: a clerk records properties of two members, the
// member's object kind follows the property saved last and the one left
// after a deletion; a comparison run fills the work table with the flats
// that meet a condition; the guided entry of a member's houses and flats;
// the administrator's number checks and stamp; the map search address.
#include <gtest/gtest.h>

#include "base/StringUtil.h"
#include "members/LandlordRegister.h"
#include "members/MapSearchLink.h"
#include "members/PropertyFollowUp.h"
#include "members/PropertyRegister.h"
#include "MembersFixture.h"
#include "support/OtherWorkstation.h"

namespace zev::members {
namespace {

using test::MembersTest;
using Kind = test::ScriptedUi::Kind;

std::string textOf(const xbase::WorkArea& a, const char* f) { return std::string(trim(a.getText(f).valueOr(""))); }

class Properties : public MembersTest {
 protected:
  Properties() {
    EXPECT_TRUE(tables.open());
    addMember("1000042", "Hausmann", "Hanna");
    addMember("1000043", "Eigner", "Emil");
    ws.append("ZEVPLZ", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("PLZ", "50999").isOk());
      EXPECT_TRUE(a.putText("ONAME", "Köln").isOk());
      EXPECT_TRUE(a.putText("ALORT", "05315000").isOk());
    });
    EXPECT_TRUE(reg.open());
  }

  // A property as the dialog's framework writes it, then the dialog's after-save.
  bool record(const std::string& mitgnr, const std::string& objekt, double qm, const std::string& plz = "50999") {
    xbase::WorkArea& e = reg.properties();
    EXPECT_TRUE(e.appendBlank().isOk());
    EXPECT_TRUE(e.putText("OBJEKT", objekt).isOk());
    EXPECT_TRUE(e.putText("STRASSE", "Rheinweg " + std::to_string(reg.properties().recNo())).isOk());
    EXPECT_TRUE(e.putText("PLZ", plz).isOk());
    EXPECT_TRUE(e.putText("ORT", "Köln").isOk());
    EXPECT_TRUE(e.putDecimal("WFLAECHE", *Decimal::parse(std::to_string(qm))).isOk());
    EXPECT_TRUE(e.putLogical("BALKON", qm > 100).isOk());
    EXPECT_TRUE(e.commit().isOk());
    EXPECT_TRUE(e.unlockRecord(e.recNo()).isOk());
    return reg.afterSave(mitgnr);
  }
  std::string objectOf(const std::string& mitgnr) {
    showMember(tables, mitgnr);
    return textOf(tables.mitglied(), "VERMTRNR");
  }

  MemberTables tables{ws.session, ws.names};
  PropertyRegister reg{ws.ui, facts, tables, today};
};

TEST_F(Properties, TheMembersObjectKindFollowsItsProperties) {
  EXPECT_FALSE(reg.checkSave("  "));
  EXPECT_TRUE(reg.checkSave("HAUS"));
  ASSERT_TRUE(record("1000042", "HAUS", 120));
  EXPECT_EQ(objectOf("1000042"), "HAUS");
  xbase::WorkArea& e = reg.properties();
  EXPECT_EQ(textOf(e, "MITGNR"), "1000042");
  EXPECT_EQ(textOf(e, "ALORT"), "05315000");
  EXPECT_EQ(e.getDate("GUELTIG").valueOr(Date()), today);
  EXPECT_FALSE(textOf(e, "SACHB").empty());
  ASSERT_TRUE(record("1000042", "ETW", 64));
  ASSERT_TRUE(record("1000043", "ETW", 85, "99999"));
  EXPECT_EQ(textOf(e, "ALORT"), "") << "an unknown postcode gives no place code";
  EXPECT_EQ(objectOf("1000042"), "ETW");
  EXPECT_EQ(reg.count("1000042"), 2);
  EXPECT_EQ(reg.count("1000043"), 1);
  EXPECT_EQ(reg.count("1000044"), 0);

  // The flat is deleted: the house is what the member owns now; then none.
  ASSERT_TRUE(reg.findFirst("1000042"));
  while (!e.eof() && textOf(e, "OBJEKT") != "ETW") ASSERT_TRUE(e.skip(1).isOk());
  ASSERT_TRUE(e.lockCurrent(true).isOk());
  ASSERT_TRUE(e.deleteRecord().isOk());
  ASSERT_TRUE(e.commit().isOk());
  ASSERT_TRUE(e.unlockRecord(e.recNo()).isOk());
  ASSERT_TRUE(reg.afterDelete("1000042"));
  EXPECT_EQ(objectOf("1000042"), "HAUS");
  EXPECT_EQ(reg.count("1000042"), 1);

  // A property of a member deleted meanwhile is kept, the clerk is told.
  EXPECT_FALSE(record("1000099", "GRST", 500));
  EXPECT_EQ(ws.ui.texts(Kind::Notice),
            (std::vector<std::string>{"Kennung Objekt fehlt !", "Mitglied >1000099< bereits gelöscht !!! "}));
}

TEST_F(Properties, AMemberHeldElsewhereKeepsItsObjectKind) {
  ASSERT_TRUE(record("1000042", "HAUS", 120));
  showMember(tables, "1000042");
  test::OtherWorkstation other(dir.path() / "MITGLIED.DBF", test::OtherWorkstation::recordLock(tables.mitglied().recNo()));
  ASSERT_TRUE(other.holding());
  EXPECT_FALSE(record("1000042", "ETW", 64));
  other.release();
  EXPECT_EQ(objectOf("1000042"), "HAUS");
  EXPECT_EQ(ws.ui.texts(Kind::Notice).back(), "Mitglieds-Datensatz bereits gesperrt. ");
}

TEST_F(Properties, TheComparisonRunCopiesTheFlatsThatMeetTheCondition) {
  ASSERT_TRUE(record("1000042", "HAUS", 120));
  ASSERT_TRUE(record("1000042", "ETW", 64));
  ASSERT_TRUE(record("1000043", "ETW", 85.5));
  struct Case {
    const char* condition;
    std::optional<int> count;
    std::vector<std::string> members;  // MITGNR of the rows in WOHNUNG
  } cases[] = {
      {"WFLAECHE > 80", 2, {"1000042", "1000043"}},
      {"", 3, {"1000042", "1000042", "1000043"}},
      {"BALKON .and.\r\nOBJEKT = \"HAUS\"", 1, {"1000042"}},
      {"WFLAECHE > 500", 0, {}},
      {"WFLAECHX > 80", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    if (c.count == 0) ws.ui.expectMessage("Keine Vergleichswohnungen gefunden !");
    if (!c.count) ws.ui.expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen !");
    EXPECT_EQ(reg.compare(c.condition), c.count);
    if (!c.count) continue;
    xbase::WorkArea& w = ws.table("WOHNUNG");
    std::vector<std::string> members;
    for (Status s = w.goTop(); s.isOk() && !w.eof(); s = w.skip(1)) {
      members.push_back(textOf(w, "MITGNR"));
      EXPECT_FALSE(textOf(w, "STRASSE").empty());
      EXPECT_EQ(textOf(w, "ORT"), "Köln");
    }
    EXPECT_EQ(members, c.members);
    for (auto& t : ws.opened) t->release();  // the run opens the work table exclusively
    ws.opened.clear();
  }
  EXPECT_TRUE(reg.testCondition("WFLAECHE > 80", false));
  EXPECT_FALSE(reg.testCondition("WFLAECHE >", false));
  EXPECT_TRUE(reg.testCondition("", false));
  ws.ui.expectMessage("Aktive Bedingung: \r\nZIMMERZAHL = \"3\"");
  EXPECT_TRUE(reg.testCondition("ZIMMERZAHL = \"3\"", true));
}

TEST(PropertyFollowUps, AMemberWithOneHouseAndTwoFlatsIsLedThroughThreeProperties) {
  PropertyFollowUp f(0, 3);
  EXPECT_TRUE(f.opensInNew());
  EXPECT_EQ(f.openingNotice(), "");
  EXPECT_TRUE(f.savedOne());
  EXPECT_FALSE(f.done());
  EXPECT_EQ(f.remainingCount(), 3);
  EXPECT_TRUE(f.savedOne());
  EXPECT_FALSE(f.savedOne()) << "the third is the last";
  EXPECT_TRUE(f.done());
  EXPECT_EQ(f.remainingCount(), 0);

  struct Case {
    int existing, count;
    bool opensInNew;
    const char* notice;
    int savesToDone;  // saves until done (0: done at once)
  } cases[] = {
      {0, 0, true, "", 0},   // no property yet: a new one is begun, nothing to lead through
      {2, 0, false, "", 0},  // the dialog just shows the properties
      {2, 1, true, "", 1},   // a house or flat added by a class change
      {2, -1, false, "Bitte entsprechendes Eigentumsobjekt löschen.", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.existing) + "/" + std::to_string(c.count));
    PropertyFollowUp g(c.existing, c.count);
    EXPECT_EQ(g.opensInNew(), c.opensInNew);
    EXPECT_EQ(g.openingNotice(), c.notice);
    for (int i = 0; i < c.savesToDone; ++i) {
      EXPECT_FALSE(g.done());
      EXPECT_EQ(g.savedOne(), i + 1 < c.savesToDone);
    }
    EXPECT_TRUE(g.done());
  }
  // Deleting one in between means one more to record.
  PropertyFollowUp h(1, 2);
  EXPECT_TRUE(h.savedOne());
  h.deletedOne();
  EXPECT_TRUE(h.savedOne());
  EXPECT_FALSE(h.savedOne());
}

TEST(MapSearch, TheAddressIsOneEncodedQueryParameter) {
  struct Case {
    const char* street;
    const char* plz;
    const char* ort;
    const char* url;
  } cases[] = {
      {"Am Hafen 7", "50667", "Köln", "https://www.openstreetmap.org/search?query=Am%20Hafen%207%2C%2050667%20K%C3%B6ln"},
      {"Weg 1 & 2#3", "", "Düsseldorf",
       "https://www.openstreetmap.org/search?query=Weg%201%20%26%202%233%2C%20D%C3%BCsseldorf"},
      {"Straße?x=1", "50999", "", "https://www.openstreetmap.org/search?query=Stra%C3%9Fe%3Fx%3D1%2C%2050999"},
      {"", "", "Bonn", "https://www.openstreetmap.org/search?query=Bonn"},
      {"Hauptstr.", "", "", "https://www.openstreetmap.org/search?query=Hauptstr%2E"},
      {"  ", "", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.street);
    auto link = mapSearchLink(c.street, c.plz, c.ort);
    if (!c.url) {
      EXPECT_FALSE(link);
      continue;
    }
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url(), c.url);
    EXPECT_EQ(link->kind(), SafeLink::Kind::Web);
  }
}

class Administrators : public MembersTest {
 protected:
  Administrators() {
    EXPECT_TRUE(tables.open());
    EXPECT_TRUE(reg.open());
    ws.append("VERWALTR", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("VERWALTNR", "0001").isOk());
      EXPECT_TRUE(a.putText("VERWALTER", "Hausverwaltung Süd").isOk());
    });
    ws.append("VERWALTR", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("VERWALTNR", "0002").isOk()); });
  }
  MemberTables tables{ws.session, ws.names};
  LandlordRegister reg{ws.ui, facts, tables, today};
};

TEST_F(Administrators, TheNumberChecksAndTheStamp) {
  struct Case {
    const char* nr;
    bool isNew;
    const char* oldNr;
    const char* notice;
  } cases[] = {
      {"0001", true, "", "Verwalter-Nr. >0001< bereits vorhanden."},
      {"0003", true, "", nullptr},
      {"0001", false, "0001", nullptr},  // kept as it was
      {"0002", false, "0001", "Verwalter-Nr. >0002< gibt es schon."},
      {"0004", false, "0001", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.nr) + (c.isNew ? " new" : " edit"));
    size_t before = ws.ui.texts(Kind::Notice).size();
    EXPECT_EQ(reg.checkAdministrator(c.nr, c.isNew, c.oldNr), c.notice == nullptr);
    auto notices = ws.ui.texts(Kind::Notice);
    if (c.notice) {
      ASSERT_EQ(notices.size(), before + 1);
      EXPECT_EQ(notices.back(), c.notice);
    } else {
      EXPECT_EQ(notices.size(), before);
    }
  }
  xbase::WorkArea& a = reg.administrators();
  ASSERT_TRUE(a.goTop().isOk());
  ASSERT_TRUE(a.lockCurrent(true).isOk());
  ASSERT_TRUE(a.putText("ANREDKZ", "1").isOk());
  ASSERT_TRUE(a.putText("PLZ", "99999").isOk());
  ASSERT_TRUE(a.commit().isOk());
  ASSERT_TRUE(a.unlockRecord(a.recNo()).isOk());
  ASSERT_TRUE(reg.stampAdministrator());
  EXPECT_EQ(a.getDate("GUELTIG").valueOr(Date()), today);
  EXPECT_FALSE(textOf(a, "SACHB").empty());
  EXPECT_FALSE(textOf(a, "ANREDE").empty());
  EXPECT_EQ(textOf(a, "ALORT"), "");
}

}  // namespace
}  // namespace zev::members
