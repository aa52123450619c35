// The member's other records as a clerk keeps them: the second person with
// its telephone data, old, future and separate addresses, the advice files
// mirrored in the member's AKTENZ, consultations and legal-aid proceedings,
// and a member deleted with everything hanging on it.
#include <gtest/gtest.h>

#include "base/StringUtil.h"
#include "members/AdviceFile.h"
#include "members/AdviserData.h"
#include "members/DueAddressChanges.h"
#include "members/Consultation.h"
#include "members/ExtraAddress.h"
#include "members/FutureAddress.h"
#include "members/MemberDeletion.h"
#include "members/MemberKeyedTables.h"
#include "members/OldAddress.h"
#include "members/SecondPerson.h"
#include "members/TelephoneData.h"
#include "MembersFixture.h"
#include "support/OtherWorkstation.h"

namespace zev::members {
namespace {

using test::MembersTest;

std::string text(xbase::WorkArea& a, const char* f) { return std::string(trim(a.getText(f).valueOr(""))); }

class MemberRecords : public MembersTest {
 protected:
  MemberRecords() {
    addMember("1000042", "Weber", "Gisela", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("STRASSE", "Lindenstraße 4").isOk());
      EXPECT_TRUE(a.putText("ZUADRESSE", "Hinterhaus").isOk());
      EXPECT_TRUE(a.putText("PLZ", "50667").isOk());
      EXPECT_TRUE(a.putText("ORT", "Köln").isOk());
      EXPECT_TRUE(a.putText("TELEF", "alt").isOk());
    });
    addMember("1000043", "Schmidt", "Karl");
  }
  // The member record, positioned.
  xbase::WorkArea& member(const std::string& nr) {
    xbase::WorkArea& m = ws.table("MITGLIED");
    EXPECT_TRUE(m.setOrder("IMITGNR").isOk());
    auto f = m.seek(xbase::SeekKey::ofText(padRight(nr, 12)));
    EXPECT_TRUE(f.isOk() && *f) << nr;
    return m;
  }
  // Live rows of a member in a table.
  int rows(const std::string& table, const std::string& nr) {
    xbase::WorkArea& a = ws.table(table);
    int n = 0;
    EXPECT_TRUE(a.setOrder("").isOk());
    for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1))
      if (text(a, "MITGNR") == nr) ++n;
    return n;
  }
  uint32_t secondPerson(const std::string& nr, const char* anredkz = "2") {
    return ws.append("MIPERSON", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", nr).isOk());
      EXPECT_TRUE(a.putText("ANREDKZ", anredkz).isOk());
      EXPECT_TRUE(a.putText("VNAME2", "Petra").isOk());
      EXPECT_TRUE(a.putText("NAME2", "Weber").isOk());
    });
  }
  uint32_t adviceFile(const std::string& nr, const std::string& aktenz, Date wvorlage = {}) {
    return ws.append("RBRAKTE", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", nr).isOk());
      EXPECT_TRUE(a.putText("AKTENZ", aktenz).isOk());
      EXPECT_TRUE(a.putText("RBNAME", "Dr. Kunz").isOk());
      EXPECT_TRUE(a.putDate("WVORLAGE", wvorlage).isOk());
    });
  }
};

// ---------------------------------------------------------------------------
// Telephone data

TEST(TelephoneDataTest, TheTelephoneTextOfTheTickedNumbers) {
  TelephoneEntry e;
  e.privat = " 0221 123 ";
  e.dienst = "0221 999";
  e.fax = "0221 998";
  e.mobil = "0171 5555";
  struct Case {
    std::array<bool, 4> take;
    const char* takeit;
    std::optional<std::string> telef;
  } cases[] = {
      {{true, false, false, true}, "1001", "0221 123  0171 5555  "},
      {{false, true, false, false}, "0100", "0221 999  "},
      {{true, true, true, true}, "1111", "0221 123  0221 999  0221 998  0171 5555  "},
      {{false, false, false, false}, "0000", std::nullopt},  // TELEF stays
  };
  for (const auto& c : cases) {
    e.take = c.take;
    EXPECT_EQ(TelephoneData::takeItCode(c.take), c.takeit);
    EXPECT_EQ(TelephoneData::takesOf(c.takeit), c.take);
    EXPECT_EQ(TelephoneData::telephoneText(e), c.telef) << c.takeit;
  }
  EXPECT_EQ(TelephoneData::takesOf("1"), (std::array<bool, 4>{true, false, false, false}));
}

TEST(TelephoneDataTest, DispatchChoicesAreJOrN) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"J", "J"}, {"j", "J"}, {"", "N"}, {" ", "N"}, {"N", "N"}, {"X", "N"}};
  for (const auto& c : cases) EXPECT_EQ(TelephoneData::dispatchFlag(c.typed), c.stored) << "'" << c.typed << "'";
}

TEST_F(MemberRecords, TheMembersTelephoneDataSaved) {
  xbase::WorkArea& m = member("1000042");
  TelephoneEntry e = TelephoneData::readMember(m);
  EXPECT_EQ(e.vsnews, "N");  // blank shows "N"
  EXPECT_FALSE(TelephoneData::anyFilled(e));
  e.privat = "0221 123";
  e.mobil = "0171 5555";
  e.land = "d";
  e.vsnews = "j";
  e.take = {true, false, false, true};
  ZEV_ASSERT_OK(m.lockCurrent());
  ZEV_ASSERT_OK(TelephoneData::writeMember(m, e, "MU", today));
  ZEV_ASSERT_OK(m.commit());
  ZEV_ASSERT_OK(m.unlockRecord(m.recNo()));
  xbase::WorkArea& again = member("1000042");
  EXPECT_EQ(text(again, "TAKEIT"), "1001");
  EXPECT_EQ(*again.getText("TELEF"), "0221 123  0171 5555");  // C field: right-trimmed when read
  EXPECT_EQ(text(again, "VSNEWS"), "J");
  EXPECT_EQ(text(again, "VSZEITUNG"), "N");
  EXPECT_EQ(text(again, "LAND"), "D");
  EXPECT_EQ(text(again, "SACHB"), "MU");
  EXPECT_TRUE(TelephoneData::anyFilled(TelephoneData::readMember(again)));
}

// ---------------------------------------------------------------------------
// Second person

TEST_F(MemberRecords, ASecondPersonSavedAndDeletedKeepsPers2True) {
  secondPerson("1000042");
  ZEV_ASSERT_OK(SecondPerson::afterSave(ws.table("MITGLIED"), ws.table("MIPERSON"), &ws.table("TABELLE"), "1000042",
                                        "MU", today));
  EXPECT_TRUE(*member("1000042").getLogical("PERS2"));
  xbase::WorkArea& p = ws.table("MIPERSON");
  ZEV_ASSERT_OK(p.goTop());
  EXPECT_EQ(text(p, "ANREDE"), "Frau");
  EXPECT_EQ(p.getDate("GUELTIG").valueOr(Date()), today);

  // Telephone data of the second person: numbers, e-mail, country.
  TelephoneEntry e = TelephoneData::readSecondPerson(p);
  e.mobil = "0172 1";
  e.email = "petra@example.org";
  ZEV_ASSERT_OK(p.lockCurrent());
  ZEV_ASSERT_OK(TelephoneData::writeSecondPerson(p, e, "MU", today));
  ZEV_ASSERT_OK(p.commit());
  ZEV_ASSERT_OK(p.unlockRecord(p.recNo()));
  EXPECT_EQ(text(p, "HANDY2NR"), "0172 1");
  EXPECT_EQ(text(p, "EMAIL2ADR"), "petra@example.org");

  ZEV_ASSERT_OK(SecondPerson::beforeDelete(ws.table("MITGLIED"), "1000042"));
  EXPECT_FALSE(*member("1000042").getLogical("PERS2"));
}

TEST_F(MemberRecords, SavingOrDeletingASecondPersonWhileTheMemberIsHeldElsewhere) {
  secondPerson("1000042");
  test::Workstation other(dir.path());
  xbase::WorkArea& theirs = other.table("MITGLIED");
  ZEV_ASSERT_OK(theirs.setOrder("IMITGNR"));
  ASSERT_TRUE(*theirs.seek(xbase::SeekKey::ofText(padRight("1000042", 12))));
  ZEV_ASSERT_OK(theirs.lockCurrent());
  struct Case {
    const char* what;
    Status status;
  } cases[] = {
      {"save", SecondPerson::afterSave(ws.table("MITGLIED"), ws.table("MIPERSON"), nullptr, "1000042", "MU", today)},
      {"delete", SecondPerson::beforeDelete(ws.table("MITGLIED"), "1000042")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.status.message(), "Mitglieds-Datensatz bereits gesperrt. ") << c.what;
  EXPECT_FALSE(*member("1000042").getLogical("PERS2"));
  // A member that is gone, a second person that is gone.
  EXPECT_EQ(SecondPerson::beforeDelete(ws.table("MITGLIED"), "1000099").message(),
            "Mitglied >1000099< bereits gelöscht !!! ");
  EXPECT_EQ(SecondPerson::afterSave(ws.table("MITGLIED"), ws.table("MIPERSON"), nullptr, "1000043", "MU", today)
                .message(),
            "Kein Satz (2.P) für 1000043 gespeichert! ");
}

TEST_F(MemberRecords, TheSecondPersonBecomesTheSecondRespondentOfTheCourtDunning) {
  ws.append("MIPERSON", [](xbase::WorkArea& a) {
    for (auto [f, v] : {std::pair{"MITGNR", "1000042"}, std::pair{"ANREDKZ", "1"}, std::pair{"VNAME2", "Peter"},
                        std::pair{"NAME2", "Weber"}, std::pair{"STRASSE2", "Lindenstraße 4"},
                        std::pair{"PLZ2", "50667"}, std::pair{"ORT2", "Köln"}, std::pair{"ALORT2", "05315000"}})
      EXPECT_TRUE(a.putText(f, v).isOk());
  });
  // Without an application nothing is written.
  ZEV_ASSERT_OK(SecondPerson::copyToSecondRespondent(ws.table("MAHNB"), ws.table("MIPERSON"), "1000042"));
  EXPECT_EQ(rows("MAHNB", "1000042"), 0);
  ws.append("MAHNB", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk()); });
  ZEV_ASSERT_OK(SecondPerson::copyToSecondRespondent(ws.table("MAHNB"), ws.table("MIPERSON"), "1000042"));
  xbase::WorkArea& mb = ws.table("MAHNB");
  ZEV_ASSERT_OK(mb.goTop());
  for (auto [f, v] : {std::pair{"ANREDEG2", "1"}, std::pair{"NAMEG2", "Weber"}, std::pair{"VNAMEG2", "Peter"},
                      std::pair{"STRG2", "Lindenstraße 4"}, std::pair{"PLZG2", "50667"}, std::pair{"ORTG2", "Köln"},
                      std::pair{"ALORT2", "05315000"}})
    EXPECT_EQ(text(mb, f), v) << f;
  // Held by another workstation: named, nothing written.
  test::Workstation other(dir.path());
  xbase::WorkArea& theirs = other.table("MAHNB");
  ZEV_ASSERT_OK(theirs.goTop());
  ZEV_ASSERT_OK(theirs.lockCurrent());
  EXPECT_EQ(SecondPerson::copyToSecondRespondent(ws.table("MAHNB"), ws.table("MIPERSON"), "1000042").message(),
            "M11-Mahnb-Datensatz bereits gesperrt. ");
}

TEST_F(MemberRecords, ANewSecondPersonIsProposedFromTheMember) {
  ws.append("ZEVPLZ", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("PLZ", "10115").isOk());
    EXPECT_TRUE(a.putText("ONAME", "Berlin").isOk());
    EXPECT_TRUE(a.putText("ALORT", "11000000").isOk());
  });
  MemberSettings s;
  s.lOrtAusPlz = true;
  struct Case {
    const char* plz;
    const char* ort;
    const char* alort;
    const char* notice;
  } cases[] = {{"10115", "Berlin", "11000000", ""}, {"99999", "", "", "PLZ >99999< unbekannt."}};
  for (const auto& c : cases) {
    xbase::WorkArea& m = member("1000042");
    ZEV_ASSERT_OK(m.lockCurrent());
    ZEV_ASSERT_OK(m.putText("PLZ", c.plz));
    ZEV_ASSERT_OK(m.commit());
    ZEV_ASSERT_OK(m.unlockRecord(m.recNo()));
    ZEV_ASSERT_OK(ws.table("ZEVPLZ").setOrder("IPLZ"));
    SecondPersonProposal p = SecondPerson::propose(m, ws.table("ZEVPLZ"), s);
    EXPECT_EQ(p.name2, "Weber");
    EXPECT_EQ(p.strasse2, "Lindenstraße 4");
    EXPECT_EQ(p.plz2, c.plz);
    EXPECT_EQ(p.ort2, c.ort) << c.plz;  // an unknown postcode leaves the town empty
    EXPECT_EQ(p.alort2, c.alort) << c.plz;
    EXPECT_EQ(p.notice, c.notice);
  }
}

// ---------------------------------------------------------------------------
// Addresses

TEST_F(MemberRecords, AnOldAddressIsKeptAndTheMemberRemembersTheDate) {
  OldAddressEntry e = OldAddress::propose(member("1000042"), today);
  EXPECT_EQ(e.stradr, "Lindenstraße 4");
  EXPECT_EQ(e.zuadr, "Hinterhaus");
  EXPECT_EQ(e.adrdat, today);
  e.adrgrund = "um";
  auto rec = OldAddress::save(ws.table("ADROLD"), ws.table("MITGLIED"), "1000042", e, true, "MU", today);
  ASSERT_TRUE(rec.isOk()) << rec.status().message();
  EXPECT_EQ(member("1000042").getDate("LEINZA").valueOr(Date()), today);
  // The same date again changes that row; another date adds one.
  e.ortadr = "Köln-Deutz";
  auto same = OldAddress::save(ws.table("ADROLD"), ws.table("MITGLIED"), "1000042", e, true, "MU", today);
  ASSERT_TRUE(same.isOk());
  EXPECT_EQ(*same, *rec);
  e.adrdat = Date::fromYmd(2025, 6, 1);
  ASSERT_TRUE(OldAddress::save(ws.table("ADROLD"), ws.table("MITGLIED"), "1000042", e, true, "MU", today).isOk());
  EXPECT_EQ(rows("ADROLD", "1000042"), 2);
  xbase::WorkArea& a = ws.table("ADROLD");
  ZEV_ASSERT_OK(a.goTo(*rec));
  EXPECT_EQ(text(a, "ORTADR"), "Köln-Deutz");
  EXPECT_EQ(text(a, "ADRGRUND"), "UM");

  struct Case {
    bool right;
    Date date;
    const char* nr;
    const char* message;
  } refused[] = {{false, today, "1000042", "Nicht berechtigt !"},
                 {true, Date(), "1000042", "Bitte geben Sie ein Datum ein !"},
                 {true, today, "1000099", "Mitglied 1000099 bereits gelöscht !!! "}};
  for (const auto& c : refused) {
    e.adrdat = c.date;
    auto r = OldAddress::save(ws.table("ADROLD"), ws.table("MITGLIED"), c.nr, e, c.right, "MU", today);
    EXPECT_EQ(r.status().message(), c.message);
  }
  EXPECT_EQ(rows("ADROLD", "1000042"), 2);

  // The date saved last; while rows are left it stays, when the list is
  // emptied the member forgets it.
  ZEV_ASSERT_OK(OldAddress::clearWhenNoneLeft(ws.table("ADROLD"), ws.table("MITGLIED"), "1000042"));
  EXPECT_EQ(member("1000042").getDate("LEINZA").valueOr(Date()), Date::fromYmd(2025, 6, 1));
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1)) {
    ZEV_ASSERT_OK(a.lockCurrent());
    ZEV_ASSERT_OK(a.deleteRecord());
    ZEV_ASSERT_OK(a.commit());
    ZEV_ASSERT_OK(a.unlockRecord(a.recNo()));
  }
  ZEV_ASSERT_OK(OldAddress::clearWhenNoneLeft(ws.table("ADROLD"), ws.table("MITGLIED"), "1000042"));
  EXPECT_TRUE(member("1000042").getDate("LEINZA").valueOr(today).isEmpty());
}

TEST_F(MemberRecords, OneSeparateAddressPerMember) {
  uint32_t first = ws.append("EXTRAADR", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
    EXPECT_TRUE(a.putText("MNDTFOLGE", "MG").isOk());
    EXPECT_TRUE(a.putText("NAME", "Weber").isOk());
  });
  struct Case {
    const char* nr;
    const char* strasse;
    const char* ort;
    bool right;
    uint32_t record;
    const char* message;  // "" accepted
  } cases[] = {
      {"1000042", "Postfach 12", "Köln", true, first, ""},  // its own record changed
      {"1000042", "Postfach 12", "Köln", true, 0, "Es ist nur eine extra Anschrift je Mitglied vorgesehen."},
      {"1000043", "Postfach 13", "Bonn", true, 0, ""},
      {"1000043", "", "Bonn", true, 0, "Anschrift unvollständig!"},
      {"1000043", "Postfach 13", " ", true, 0, "Anschrift unvollständig!"},
      {"1000043", "Postfach 13", "Bonn", false, 0, "Nicht berechtigt!"},
      {"1000099", "Postfach 13", "Bonn", true, 0, "Mitglied 1000099 bereits gelöscht!"},
  };
  for (const auto& c : cases) {
    Status s = ExtraAddress::checkSave(ws.table("EXTRAADR"), ws.table("MITGLIED"), c.nr, {c.strasse, c.ort}, c.right,
                                       c.record);
    EXPECT_EQ(s.isOk() ? std::string() : s.message(), c.message) << c.nr << " " << c.strasse;
  }
  EXPECT_EQ(*ExtraAddress::recordOf(ws.table("EXTRAADR"), "1000042"), first);
  EXPECT_EQ(*ExtraAddress::recordOf(ws.table("EXTRAADR"), "1000043"), 0u);
}

TEST_F(MemberRecords, AFutureAddressStartsFromTheMembersNumbers) {
  xbase::WorkArea& m = member("1000042");
  ZEV_ASSERT_OK(m.lockCurrent());
  ZEV_ASSERT_OK(m.putText("TELPRIV", "0221 1"));
  ZEV_ASSERT_OK(m.putText("EMAILADR", "g.weber@example.org"));
  ZEV_ASSERT_OK(m.commit());
  ZEV_ASSERT_OK(m.unlockRecord(m.recNo()));
  FutureAddressEntry e = FutureAddress::propose(member("1000042"));
  EXPECT_TRUE(e.pers2);
  EXPECT_TRUE(e.rsv);
  EXPECT_EQ(e.stradr, "");
  EXPECT_EQ(e.telpriv, "0221 1");
  EXPECT_EQ(e.emailadr, "g.weber@example.org");
  EXPECT_EQ(e.telfax, "alt");
  EXPECT_EQ(FutureAddress::checkSave(e, true).message(), "Bitte geben Sie ein gültiges Datum ein !");
  e.wirksam = Date::fromYmd(2026, 4, 1);
  EXPECT_EQ(FutureAddress::checkSave(e, false).message(), "Nicht berechtigt !");
  ZEV_EXPECT_OK(FutureAddress::checkSave(e, true));
}

// The due address changes of the start when another workstation holds a
// record or the tables: a second person held elsewhere keeps its address
// and is said, the member's change goes on; a member held elsewhere stops
// the run with its row kept; held tables mean another workstation applies
// the changes, this one does nothing.
TEST_F(MemberRecords, DueAddressChangesWhileAnotherWorkstationHoldsARecord) {
  struct Case {
    const char* what;
    const char* heldTable;   // "" none
    bool fileLock;
    const char* notice;
    const char* memberStreet, *personStreet;
    int rowsLeft, oldRows;
  } cases[] = {
      {"nothing held", "", false, "", "Rheinweg 5", "Rheinweg 5", 0, 1},
      {"the second person held", "MIPERSON", false, "2. Person-Datensatz bereits gesperrt. ", "Rheinweg 5",
       "Lindenstraße 4", 0, 1},
      {"the member held", "MITGLIED", false, "Mitglieds-Datensatz bereits gesperrt. ", "Lindenstraße 4",
       "Lindenstraße 4", 1, 0},
      {"the changes applied elsewhere", "ADRNEU", true, "", "Lindenstraße 4", "Lindenstraße 4", 1, 0},
      {"the old addresses held", "ADROLD", true, "", "Lindenstraße 4", "Lindenstraße 4", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir caseDir{"zevdueadr"};
    test::copyTemplateDataSet(caseDir.path());
    test::Workstation st{caseDir.path()};
    const uint32_t memberRec = st.append("MITGLIED", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
      EXPECT_TRUE(a.putText("NAME", "Weber").isOk());
      EXPECT_TRUE(a.putText("STRASSE", "Lindenstraße 4").isOk());
    });
    const uint32_t personRec = st.append("MIPERSON", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
      EXPECT_TRUE(a.putText("STRASSE2", "Lindenstraße 4").isOk());
    });
    st.append("ADRNEU", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
      EXPECT_TRUE(a.putDate("WIRKSAM", Date::fromYmd(2026, 3, 2)).isOk());
      EXPECT_TRUE(a.putLogical("PERS2", true).isOk());
      EXPECT_TRUE(a.putText("STRADR", "Rheinweg 5").isOk());
      EXPECT_TRUE(a.putText("PLZADR", "53111").isOk());
    });
    MemberTables tables{st.session, st.names};
    ASSERT_TRUE(tables.open());
    std::optional<test::OtherWorkstation> other;
    if (*c.heldTable) {
      uint32_t rec = std::string(c.heldTable) == "MITGLIED" ? memberRec : personRec;
      other.emplace(caseDir.path() / (std::string(c.heldTable) + ".DBF"),
                    c.fileLock ? test::OtherWorkstation::fileLock() : test::OtherWorkstation::recordLock(rec));
      ASSERT_TRUE(other->holding());
    }
    DueAddressChanges run(st.ui, tables, st.table("ADRNEU"), st.table("ADROLD"), false);
    auto out = run.apply(today);
    other.reset();
    EXPECT_EQ(out.skipped, c.fileLock);
    auto notices = st.ui.texts(test::ScriptedUi::Kind::Notice);
    EXPECT_EQ(notices.empty() ? std::string() : notices.front(), c.notice);
    auto field = [&](const char* table, const char* name) {
      xbase::WorkArea& a = st.table(table);
      EXPECT_TRUE(a.setOrder("").isOk());
      EXPECT_TRUE(a.goTop().isOk());
      return a.eof() ? std::string() : text(a, name);
    };
    EXPECT_EQ(field("MITGLIED", "STRASSE"), c.memberStreet);
    EXPECT_EQ(field("MIPERSON", "STRASSE2"), c.personStreet);
    auto count = [&](const char* table) {
      xbase::WorkArea& a = st.table(table);
      EXPECT_TRUE(a.setOrder("").isOk());
      int n = 0;
      for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1)) ++n;
      return n;
    };
    EXPECT_EQ(count("ADRNEU"), c.rowsLeft);
    EXPECT_EQ(count("ADROLD"), c.oldRows);
  }
}

// The advisers as authors: a name is required and names one adviser only
// (a longer name that begins alike is another one); the office hours begin
// with a capital letter.
TEST_F(MemberRecords, AnAdviserIsNamedOnce) {
  auto adviser = [&](const char* name) {
    return ws.append("BERATER", [&](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("AUTOR", name).isOk()); });
  };
  const uint32_t kunz = adviser("Dr. Kunz");
  const uint32_t kunzMeier = adviser("Dr. Kunz-Meier");
  xbase::WorkArea& b = ws.table("BERATER");
  struct Case {
    const char* name;
    uint32_t own;
    const char* message;
  } cases[] = {
      {"", 0, "Name des Beraters fehlt."},
      {"   ", kunz, "Name des Beraters fehlt."},
      {"Dr. Kunz", 0, "Berater >Dr. Kunz< ist bereits gespeichert."},
      {"Dr. Kunz", kunz, ""},
      {"Dr. Kunz", kunzMeier, "Berater >Dr. Kunz< ist bereits gespeichert."},
      {"Dr. Kunz-Meier", kunzMeier, ""},
      {"Dr. Ku", 0, ""},
      {"Frau Özdemir", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AdviserData::checkSave(b, c.name, c.own).message(), c.message) << "'" << c.name << "' " << c.own;
  EXPECT_EQ(*AdviserData::recordOf(b, "Dr. Kunz-Meier"), kunzMeier);
  EXPECT_EQ(*AdviserData::recordOf(b, "Dr. Ku"), 0u);
  const std::pair<const char*, const char*> hours[] = {
      {"mo-fr 9-12 Uhr", "Mo-fr 9-12 Uhr"}, {"Di 14-18", "Di 14-18"}, {"über Büro", "Über Büro"}, {"", ""},
      {"9-12", "9-12"}};
  for (const auto& [typed, stored] : hours) EXPECT_EQ(AdviserData::officeHours(typed), stored) << typed;
}

// ---------------------------------------------------------------------------
// Advice files, consultations, legal aid

TEST_F(MemberRecords, TheMemberMirrorsItsAdviceFiles) {
  EXPECT_EQ(AdviceFile::checkSave("  ").message(), "Aktenzeichen fehlt");
  ZEV_EXPECT_OK(AdviceFile::checkSave("RB-1"));
  EXPECT_EQ(AdviceFile::flatAddress(member("1000042")), "Lindenstraße 4, 50667 Köln");
  EXPECT_EQ(AdviceFile::opponentCaption(true), "Vermieter");
  EXPECT_EQ(AdviceFile::opponentCaption(false), "Mieter");

  uint32_t a = adviceFile("1000042", "RB-2");
  uint32_t b = adviceFile("1000042", "RB-1");
  ZEV_ASSERT_OK(AdviceFile::afterSave(ws.table("MITGLIED"), ws.table("RBRAKTE"), a, "MU", today));
  EXPECT_EQ(text(member("1000042"), "AKTENZ"), "RB-2");
  xbase::WorkArea& r = ws.table("RBRAKTE");
  ZEV_ASSERT_OK(r.goTo(a));
  EXPECT_EQ(text(r, "SACHB"), "MU");

  // Deleting a file: the first remaining one (by reference); none: blank.
  struct Step {
    uint32_t record;
    const char* aktenz;
  } steps[] = {{b, "RB-2"}, {a, ""}};
  for (const auto& s : steps) {
    ZEV_ASSERT_OK(r.goTo(s.record));
    ZEV_ASSERT_OK(r.lockCurrent());
    ZEV_ASSERT_OK(r.deleteRecord());
    ZEV_ASSERT_OK(r.commit());
    ZEV_ASSERT_OK(r.unlockRecord(s.record));
    ZEV_ASSERT_OK(AdviceFile::afterDelete(ws.table("MITGLIED"), r, "1000042"));
    EXPECT_EQ(text(member("1000042"), "AKTENZ"), s.aktenz);
  }
}

TEST_F(MemberRecords, TheResubmissionListHoldsExactlyTheFilesDueToday) {
  adviceFile("1000042", "RB-1", today);
  adviceFile("1000042", "RB-2", today.addDays(1));
  adviceFile("1000043", "RB-3", today);
  adviceFile("1000043", "RB-4", today.addDays(-1));
  adviceFile("1000043", "RB-5");
  auto due = AdviceFile::dueOn(ws.table("RBRAKTE"), today);
  ASSERT_TRUE(due.isOk());
  EXPECT_FALSE(due->more);
  std::vector<std::string> refs;
  for (const auto& f : due->files) refs.push_back(f.mitgnr + "/" + f.aktenz);
  EXPECT_EQ(refs, (std::vector<std::string>{"1000042/RB-1", "1000043/RB-3"}));
}

TEST(ConsultationTest, SortKeysListLaterConsultationsFirst) {
  const Date d = Date::fromYmd(2026, 3, 2);
  EXPECT_EQ(Consultation::sortKey(d, 0), "0.4935760582");  // 10000000 / 20260302
  struct Case {
    Date earlierDate;
    int earlierSecs;
    Date laterDate;
    int laterSecs;
  } cases[] = {
      {d, 8 * 3600, d, 9 * 3600},             // the same day: entered later comes first
      {d, 86399, d.addDays(1), 0},            // the next day always comes first
      {Date::fromYmd(2099, 12, 30), 86399, Date::fromYmd(2099, 12, 31), 0},
      {Date::fromYmd(2025, 12, 31), 0, Date::fromYmd(2026, 1, 1), 0},
  };
  for (const auto& c : cases)
    EXPECT_LT(Consultation::sortKey(c.laterDate, c.laterSecs), Consultation::sortKey(c.earlierDate, c.earlierSecs))
        << c.laterDate.toGerman();
  EXPECT_EQ(Consultation::weekday(d), "Montag");
  EXPECT_TRUE(Consultation::askEnded(Date::fromYmd(2026, 3, 1), d));
  EXPECT_FALSE(Consultation::askEnded(d, d));
  EXPECT_FALSE(Consultation::askEnded(Date(), d));
  EXPECT_EQ(Consultation::totalCosts(Money::fromCents(10000), Money::fromCents(2050), Money::fromCents(1),
                                     Money::fromCents(0)),
            Money::fromCents(12051));
}

TEST_F(MemberRecords, ANewConsultationStartsFromTheOneEnteredLast) {
  // A fresh installation: nothing to take over.
  ConsultationDefaults none = Consultation::defaults(ws.table("BERATUNG"), &ws.table("EIGENTUM"), "1000042");
  EXPECT_EQ(none.bstelle, "");
  EXPECT_EQ(none.beraterkz, "");
  EXPECT_TRUE(none.bdatum.isEmpty());
  EXPECT_EQ(none.eigentum, "");

  for (auto [nr, office, date] : {std::tuple{"1000043", "NO", Date::fromYmd(2026, 2, 27)},
                                  std::tuple{"1000042", "SU", Date::fromYmd(2026, 2, 20)}})
    ws.append("BERATUNG", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", nr).isOk());
      EXPECT_TRUE(a.putText("BSTELLE", office).isOk());
      EXPECT_TRUE(a.putText("BERATERKZ", "KU").isOk());
      EXPECT_TRUE(a.putDate("BDATUM", date).isOk());
      EXPECT_TRUE(a.putText("IFELD", Consultation::sortKey(date, 0)).isOk());
    });
  ws.append("EIGENTUM", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
    EXPECT_TRUE(a.putText("OBJEKT", "H1").isOk());
    EXPECT_TRUE(a.putText("LAGE", "EG").isOk());
  });
  ConsultationDefaults d = Consultation::defaults(ws.table("BERATUNG"), &ws.table("EIGENTUM"), "1000042");
  EXPECT_EQ(d.bstelle, "SU");  // entered last, though an earlier date
  EXPECT_EQ(d.beraterkz, "KU");
  EXPECT_EQ(d.bdatum, Date::fromYmd(2026, 2, 20));
  EXPECT_EQ(d.eigentum, "H1  EG");
  EXPECT_EQ(*Consultation::count(ws.table("BERATUNG"), "1000042"), 1);
  EXPECT_EQ(*Consultation::count(ws.table("BERATUNG"), "1000099"), 0);
}

TEST_F(MemberRecords, ANewProceedingNumberFollowsTheHighestEvenAfterADeletion) {
  auto proceeding = [&](const char* nr, const char* verfnr) {
    return ws.append("BEIHILFE", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", nr).isOk());
      EXPECT_TRUE(a.putText("VERFNR", verfnr).isOk());
    });
  };
  EXPECT_EQ(*Consultation::nextProceedingNumber(ws.table("BEIHILFE"), "1000042"), " 1");
  proceeding("1000042", " 1");
  uint32_t second = proceeding("1000042", " 2");
  proceeding("1000042", " 3");
  proceeding("1000043", " 7");
  xbase::WorkArea& b = ws.table("BEIHILFE");
  ZEV_ASSERT_OK(b.goTo(second));
  ZEV_ASSERT_OK(b.lockCurrent());
  ZEV_ASSERT_OK(b.deleteRecord());
  ZEV_ASSERT_OK(b.commit());
  ZEV_ASSERT_OK(b.unlockRecord(second));
  // Two proceedings left, numbered 1 and 3: the next is 4, not 3 again.
  EXPECT_EQ(*Consultation::proceedingCount(b, "1000042"), 2);
  EXPECT_EQ(*Consultation::nextProceedingNumber(b, "1000042"), " 4");
  proceeding("1000042", " 9");
  EXPECT_EQ(*Consultation::nextProceedingNumber(b, "1000042"), "10");
  proceeding("1000042", "99");
  EXPECT_FALSE(Consultation::nextProceedingNumber(b, "1000042").isOk());
}

// ---------------------------------------------------------------------------
// Deleting the member

TEST_F(MemberRecords, AMemberDeletedWithTheCascadeLeavesNoneOfTheseRecords) {
  secondPerson("1000042");
  secondPerson("1000043");
  ASSERT_TRUE(OldAddress::save(ws.table("ADROLD"), ws.table("MITGLIED"), "1000042", OldAddress::propose(member("1000042"), today),
                               true, "MU", today)
                  .isOk());
  const std::vector<std::string> tables = {"MIPERSON", "ADRNEU", "ADROLD", "EXTRAADR", "RBRAKTE", "BERATUNG", "BEIHILFE"};
  for (const auto& t : tables)
    if (t != "MIPERSON" && t != "ADROLD")
      ws.append(t, [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk()); });
  adviceFile("1000043", "RB-9");
  MemberTables mt(ws.session, ws.names);
  ASSERT_TRUE(mt.open());
  showMember(mt, "1000042");
  auto r = MemberDeletion(mt, MemberKeyedTables::fromSchema(test::deliveredSchema())).deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk()) << r.status().message();
  EXPECT_TRUE(r->deleted);
  for (const auto& t : tables) EXPECT_EQ(rows(t, "1000042"), 0) << t;
  EXPECT_EQ(rows("MIPERSON", "1000043"), 1);
  EXPECT_EQ(rows("RBRAKTE", "1000043"), 1);
}

}  // namespace
}  // namespace zev::members
