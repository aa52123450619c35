// The landlord register: a landlord whose rental objects are linked with
// two members, the checks of a new landlord, the deletions of an object and
// of a landlord with what hangs on them; and a member deleted with the
// cascade, which leaves no insurance or property behind while the landlord
// it shares with another member stays.
#include <gtest/gtest.h>

#include "base/StringUtil.h"
#include "members/InsuranceBooking.h"
#include "members/LandlordRegister.h"
#include "members/MemberDeletion.h"
#include "members/MemberKeyedTables.h"
#include "MembersFixture.h"
#include "support/OtherWorkstation.h"

namespace zev::members {
namespace {

using fw::Answer;
using test::MembersTest;

class Landlords : public MembersTest {
 protected:
  Landlords() {
    EXPECT_TRUE(tables.open());
    addMember("1000042", "Muster", "Max");
    addMember("1000043", "Beispiel", "Erika");
    EXPECT_TRUE(reg.open());
    ws.append("VERMIETR", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("VERMTRNR", "V000001").isOk());
      EXPECT_TRUE(a.putText("NAME", "Wohnbau Nord GmbH").isOk());
    });
  }

  std::string landlordOf(const std::string& mitgnr) {
    showMember(tables, mitgnr);
    return std::string(trim(tables.mitglied().getText("VERMTRNR").valueOr("")));
  }
  std::string memberOfObject(const std::string& objektnr) {
    if (!LandlordRegister::findObject(reg.objects(), "V000001", objektnr)) return "<none>";
    return std::string(trim(reg.objects().getText("MITGNR").valueOr("")));
  }
  LandlordRegister::RentalObject flat(const std::string& nr, const std::string& name) {
    LandlordRegister::RentalObject o;
    o.vermtrnr = "V000001";
    o.objektnr = nr;
    o.objekt = name;
    o.anzraum = 3;
    o.wohnqm = *Decimal::parse("72.5");
    o.miete = Money::fromCents(84050);
    o.wcinnen = true;
    return o;
  }

  members::MemberTables tables{ws.session, ws.names};
  LandlordRegister reg{ws.ui, facts, tables, today};
};

TEST_F(Landlords, ALandlordWithRentalObjectsOfTwoMembers) {
  // The clerk records two flats of the same landlord, one per member.
  ASSERT_TRUE(reg.saveObject(flat("0001", "Hauptstr. 1, 2. OG links"), "1000042"));
  ASSERT_TRUE(reg.saveObject(flat("0002", "Hauptstr. 1, 3. OG rechts"), "1000043"));
  EXPECT_EQ(landlordOf("1000042"), "V000001");
  EXPECT_EQ(landlordOf("1000043"), "V000001");
  EXPECT_EQ(memberOfObject("0001"), "1000042");
  EXPECT_EQ(memberOfObject("0002"), "1000043");
  ASSERT_TRUE(LandlordRegister::findObject(reg.objects(), "V000001", "0001"));
  xbase::WorkArea& o = reg.objects();
  EXPECT_EQ(o.getMoney("MIETE").valueOr(Money()), Money::fromCents(84050));
  EXPECT_EQ(o.getText("WCINNEN").valueOr(""), "J");
  EXPECT_EQ(o.getText("INVEST").valueOr(""), "N");
  EXPECT_EQ(o.getDecimal("WOHNQM").valueOr(Decimal()).rescaled(1).units(), 725);

  // Saved again with a member number that does not exist: the object loses
  // its member, nothing else changes.
  ASSERT_TRUE(reg.saveObject(flat("0002", "Hauptstr. 1, 3. OG rechts"), "1999999"));
  EXPECT_EQ(memberOfObject("0002"), "");
  // Without a member number it is refused.
  EXPECT_FALSE(reg.saveObject(flat("0003", "Keller"), ""));
  EXPECT_EQ(memberOfObject("0003"), "<none>");

  // The object is deleted and the member's reference with it.
  ASSERT_TRUE(reg.removeObject("V000001", "0001", true));
  EXPECT_EQ(memberOfObject("0001"), "<none>");
  EXPECT_EQ(landlordOf("1000042"), "");
  EXPECT_EQ(landlordOf("1000043"), "V000001") << "linked by hand earlier, kept";
  EXPECT_EQ(ws.ui.texts(test::ScriptedUi::Kind::Notice), std::vector<std::string>{"Bezug zur Mitglieds-Nr. fehlt !"});
}

TEST_F(Landlords, TheChecksOfANewLandlord) {
  struct Case {
    const char* nr;
    const char* name;
    std::optional<Answer> sameName;
    bool ok;
    const char* notice;
  } cases[] = {
      {"V000001", "Neu", std::nullopt, false, "Vermieter-Nr. >V000001< leer oder bereits vorhanden."},
      {"", "Neu", std::nullopt, false, "Vermieter-Nr. >< leer oder bereits vorhanden."},
      {"V000002", "", std::nullopt, false, "Namensangabe fehlt."},
      {"V000002", "Wohnbau Nord GmbH", Answer::Ok, true, ""},
      {"V000002", "Wohnbau Nord GmbH", Answer::Cancel, false, ""},
      {"V000002", "Privat, Paul", std::nullopt, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.nr) + " " + c.name);
    if (c.sameName) ws.ui.answer(*c.sameName, "siehe Vermieter-Nr. >V000001<");
    size_t before = ws.ui.texts(test::ScriptedUi::Kind::Notice).size();
    EXPECT_EQ(reg.checkNew(c.nr, c.name), c.ok);
    auto notices = ws.ui.texts(test::ScriptedUi::Kind::Notice);
    if (*c.notice) {
      ASSERT_EQ(notices.size(), before + 1);
      EXPECT_EQ(notices.back(), c.notice);
    } else {
      EXPECT_EQ(notices.size(), before);
    }
  }
}

TEST_F(Landlords, DeletingALandlordTakesItsObjectsAndBlanksItsMembers) {
  addMember("1000044", "Dritter", "Dora");
  ASSERT_TRUE(reg.saveObject(flat("0001", "EG"), "1000042"));
  ASSERT_TRUE(reg.saveObject(flat("0002", "1. OG"), "1000043"));
  ASSERT_TRUE(reg.saveObject(flat("0003", "Garage"), "1999999"));
  ASSERT_TRUE(reg.linkMember("V000001", "1000044"));
  {
    // The third member is being changed at another workstation: it keeps
    // its reference.
    showMember(tables, "1000044");
    uint32_t rec = tables.mitglied().recNo();
    test::OtherWorkstation other(dir.path() / "MITGLIED.DBF", test::OtherWorkstation::recordLock(rec));
    ASSERT_TRUE(other.holding());
    ws.ui.expectMessage("  2 Einträge zur Vermieter-Nr.: V000001 im Mitgliedsstamm gelöscht.");
    EXPECT_EQ(reg.removeLandlord("V000001"), 2);
  }
  EXPECT_FALSE(LandlordRegister::findLandlord(reg.landlords(), "V000001"));
  for (const char* nr : {"0001", "0002", "0003"}) EXPECT_EQ(memberOfObject(nr), "<none>") << nr;
  EXPECT_EQ(landlordOf("1000042"), "");
  EXPECT_EQ(landlordOf("1000043"), "");
  EXPECT_EQ(landlordOf("1000044"), "V000001");
}

TEST_F(Landlords, AMemberDeletedWithTheCascadeLeavesNoInsuranceOrPropertyBehind) {
  ASSERT_TRUE(reg.saveObject(flat("0001", "EG"), "1000042"));
  ASSERT_TRUE(reg.saveObject(flat("0002", "1. OG"), "1000043"));
  for (int i = 0; i < 2; ++i)
    ws.append("EIGENTUM", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
      EXPECT_TRUE(a.putText("OBJEKT", "ETW").isOk());
    });
  ws.append("RECHTSCH", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
    EXPECT_TRUE(a.putText("PKL", "A").isOk());
  });
  MemberDeletion del(tables, MemberKeyedTables::fromSchema(test::deliveredSchema()));
  auto r = del.deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk());
  EXPECT_TRUE(r->deleted);
  EXPECT_FALSE(InsuranceBooking::find(tables.rechtsch(), "1000042"));
  xbase::WorkArea& e = ws.table("EIGENTUM");
  int left = 0;
  for (Status s = e.goTop(); s.isOk() && !e.eof(); s = e.skip(1)) ++left;
  EXPECT_EQ(left, 0);
  // The landlord and the other member's flat stay.
  EXPECT_TRUE(LandlordRegister::findLandlord(reg.landlords(), "V000001"));
  EXPECT_EQ(memberOfObject("0002"), "1000043");
  EXPECT_EQ(landlordOf("1000043"), "V000001");
}

}  // namespace
}  // namespace zev::members

namespace zev::members {
namespace {

TEST_F(Landlords, TheNumberOfANewLandlordIsProposed) {
  // The member numbers have seven places: a landlord number is one prefix
  // character and six digits.
  struct Case {
    const char* typed;
    MemberNumberProposal::Kind kind;
    const char* number;
    const char* message;
  } cases[] = {
      {"V", MemberNumberProposal::Kind::Proposed, "V000002", ""},
      {"", MemberNumberProposal::Kind::Proposed, "V000002", ""},
      {"W", MemberNumberProposal::Kind::Proposed, "W000001", ""},
      {"V000001", MemberNumberProposal::Kind::Exists, "V000001", "Vermieter-Nr. V000001 bereits gespeichert."},
      {"V7", MemberNumberProposal::Kind::AsTyped, "V7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto r = reg.proposeNumber(c.typed, "9999999");
    ASSERT_TRUE(r.isOk());
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_EQ(r->number, c.number);
    EXPECT_EQ(r->message, c.message);
    EXPECT_EQ(r->caret, std::string(c.typed).size());
  }
  // A range used up, and a picture longer than ten places capped at ten.
  ws.append("VERMIETR", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("VERMTRNR", "X999999").isOk()); });
  auto full = reg.proposeNumber("X", "9999999");
  ASSERT_TRUE(full.isOk());
  EXPECT_EQ(full->kind, MemberNumberProposal::Kind::RangeFull);
  EXPECT_EQ(full->message, "Für Nummernkreis >X< ist keine \r\nhöhere Vermieter-Nr. mehr möglich.");
  auto wide = reg.proposeNumber("Z", "999999999999");
  ASSERT_TRUE(wide.isOk());
  EXPECT_EQ(wide->number, "Z000000001");
}

}  // namespace
}  // namespace zev::members
