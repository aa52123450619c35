// The member dialog's rules beyond the usual admission: the free-amount
// class "X" with its amount dialog, clearing an end date, the rules of
// single associations, the second respondent of a court dunning case.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "framework/Messages.h"
#include "MemberDialogFixture.h"
#include "members/MemberTexts.h"
#include "members/dialog/ObjectCountClass.h"
#include "support/FileText.h"
#include "xbase/Environment.h"

namespace zev::members {
namespace {

using test::Clerk;
using test::rowsOf;
using D = MemberMasterDialog;
using fw::Answer;

class MemberRules : public test::MemberDialogAt {};

// --- The free-amount class "X" ----------------------------------------------------

TEST_F(MemberRules, ANewClassXMemberIsChargedTheAmountGivenForTheMonthsLeft) {
  startAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.save();
  ASSERT_NE(classXDialog(), nullptr) << "saving opens the amount dialog first";
  EXPECT_EQ(classXDialog()->captionText(), "Beitragsklasse X");
  EXPECT_FALSE(dlg->isEnabled()) << "the member dialog waits for the amount";
  EXPECT_TRUE(rowsOf(w.table("MITGLIED"), "1000001").empty()) << "nothing saved yet";

  w.ui.expectMessage(texts::kNegativerBeitrag);
  giveClassXAmount("-12,00");
  ASSERT_NE(classXDialog(), nullptr) << "a negative amount is refused, the dialog stays";

  giveClassXAmount("120,00");
  EXPECT_EQ(classXDialog(), nullptr);
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["BEITART"], "X");
  EXPECT_EQ(m["BTRG"], "120.00");
  EXPECT_EQ(m["OBTRG"], "100.00") << "120.00 / 12 x (12 - 3 + 1)";
  EXPECT_EQ(m["OAUFNG"], "10.00");
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["SOLL"], "-100.00");
  EXPECT_EQ(rows[0]["BUTEXT"], "Beitrag 2026");
  EXPECT_EQ(rows[1]["BUCHART"], "02");
}

TEST_F(MemberRules, AClassXMembershipEndingThisYearPaysUpToItsEnd) {
  startAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.type(D::kEndem, "30.06.2026");
  clerk.save();
  giveClassXAmount("120,00");
  ASSERT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("1000001")["OBTRG"], "40.00") << "120.00 / 12 x (6 - 3 + 1)";
}

TEST_F(MemberRules, CancellingTheClassXDialogKeepsTheNewMemberUnsaved) {
  startAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.save();
  ASSERT_NE(classXDialog(), nullptr);
  classXDialog()->userClick(fw::IDCANCEL);
  clerk.deliver();
  EXPECT_EQ(classXDialog(), nullptr);
  EXPECT_TRUE(dlg->isEnabled());
  EXPECT_EQ(dlg->mode(), 'N') << "the entries stay to be saved again";
  EXPECT_TRUE(rowsOf(w.table("MITGLIED"), "1000001").empty());
  EXPECT_TRUE(journal("1000001").empty());
}

TEST_F(MemberRules, ChangingTheAmountOfAClassXMemberAsksAndBooksNothing) {
  startAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.save();
  giveClassXAmount("120,00");
  ASSERT_EQ(dlg->mode(), 'A');
  struct Case {
    Answer answer;
    std::string btrg;
  } cases[] = {{Answer::No, "120.00"}, {Answer::Yes, "150.00"}};
  for (const auto& c : cases) {
    clerk.command(fw::USR_EDIT);
    ASSERT_EQ(dlg->mode(), 'E');
    dlg->userClick(D::kCmdKlasse);  // the class lookup of a class-X member
    clerk.deliver();
    ASSERT_NE(classXDialog(), nullptr);
    EXPECT_EQ(std::string(trim(classXDialog()->getText(ClassXAmountDialog::kBetrag))), "120,00");
    w.ui.answer(c.answer, texts::classXAmount("150,00"));
    giveClassXAmount("150,00");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
    EXPECT_EQ(member("1000001")["BTRG"], c.btrg);
    EXPECT_EQ(member("1000001")["OBTRG"], "100.00") << "debits are booked by hand";
    EXPECT_EQ(journal("1000001").size(), 2u);
  }
}

// --- Clearing an end date -----------------------------------------------------------

TEST_F(MemberRules, ClearingTheEndOfAMemberDebitedThisYearTakesTheCreditBack) {
  startAs("");
  struct Case {
    Answer answer;
    char mode;
    std::string obtrg;
    size_t journalRows;
  } cases[] = {
      {Answer::Yes, 'A', "60.00", 4},     // the nine months credited are charged again
      {Answer::No, 'A', "6.00", 3},       // saved without booking
      {Answer::Cancel, 'E', "6.00", 3},   // not saved
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string nr = "100000" + std::to_string(++n);
    SCOPED_TRACE(nr);
    clerk.newMember(nr, "Ende", "Emil" + std::to_string(n));
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
    clerk.command(fw::USR_EDIT);
    clerk.type(D::kEndem, "31.03.2026");
    clerk.save([&] { w.ui.answer(Answer::Yes, "Mitglied: " + nr + " erhält eine Gutschrift von 54,00 €"); });
    ASSERT_EQ(member(nr)["OBTRG"], "6.00");
    clerk.command(fw::USR_EDIT);
    clerk.type(D::kEndem, "");
    clerk.save([&] { w.ui.answer(c.answer, "Mitglied: " + nr + " erhält ein Beitragssoll von 54,00 "); });
    EXPECT_EQ(dlg->mode(), c.mode);
    if (dlg->mode() != 'A') clerk.command(fw::USR_CANCEL);
    test::TableRow m = member(nr);
    EXPECT_EQ(m["OBTRG"], c.obtrg);
    EXPECT_EQ(m["BTRG"], "72.00");
    EXPECT_EQ(m["JAHRW"], "6");
    EXPECT_EQ(m["ENDEM"], c.mode == 'A' ? "" : "20260331");
    auto rows = journal(nr);
    ASSERT_EQ(rows.size(), c.journalRows);
    if (c.journalRows == 4) {
      EXPECT_EQ(rows[3]["BUCHART"], "01");
      EXPECT_EQ(rows[3]["SOLL"], "-54.00");
      EXPECT_EQ(rows[3]["BUTEXT"], "BEITRAGSKORREKTUR");
    }
  }
}

TEST_F(MemberRules, ClearingTheEndOfAClassXMemberNotYetDebitedChargesItsOwnAmount) {
  startAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.type(D::kEndem, "31.03.2026");
  clerk.save();
  giveClassXAmount("96,00");
  ASSERT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("1000001")["OBTRG"], "8.00") << "96.00 / 12 x 1";
  test::setField(w.table("MITGLIED"), "JAHRW", "5", "MITGNR", "1000001");  // as after the year change
  clerk.command(fw::USR_EDIT);
  clerk.type(D::kEndem, "");
  clerk.save([&] {
    w.ui.answer(Answer::Yes, texts::kBeendigungAufheben);
    w.ui.answer(Answer::Yes, "Mitglied: 1000001 erhält ein Beitragssoll von 96,00 ");
  });
  ASSERT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("1000001")["OBTRG"], "104.00");
  EXPECT_EQ(member("1000001")["BTRG"], "96.00");
}

// --- Association "48": the class from the houses and flats ------------------------

TEST(ObjectCountClass, ClassTextAndAmountFollowFromTheCounts) {
  struct Case {
    int h, w;
    const char* klasse;
    const char* text;
    int64_t euros;
  } cases[] = {
      {0, 1, "AB", "01W", 48}, {0, 2, "AC", "02W", 60},       {1, 0, "BA", "01H", 64},
      {1, 2, "BC", "01H 02W", 88}, {3, 10, "DK", "03H 10W", 216}, {25, 25, "ZZ", "25H 25W", 748},
  };
  for (const auto& c : cases) {
    auto r = ObjectCountClass::from(c.h, c.w);
    ASSERT_TRUE(r) << c.h << "/" << c.w;
    EXPECT_EQ(r->klasse, c.klasse);
    EXPECT_EQ(r->text, c.text);
    EXPECT_EQ(r->amount, Money::fromCents(c.euros * 100)) << c.klasse;
  }
  EXPECT_FALSE(ObjectCountClass::from(0, 0)) << "no objects: no class";
  EXPECT_FALSE(ObjectCountClass::from(26, 1)) << "beyond the letter Z";
  EXPECT_FALSE(ObjectCountClass::from(-1, 1));
}

TEST_F(MemberRules, Association48ComputesAnEmptyClassFromHousesAndFlats) {
  startAs("48");
  // A class not yet in the dues table: asked, No keeps the entries.
  clerk.newMember("1000001", "Haus", "Hanna", "");
  clerk.type(D::kHaeuser, "1");
  clerk.type(D::kWohnungen, "2");
  std::string question = texts::createClassQuestion("01H 02W", "88,00");
  clerk.save([&] { w.ui.answer(Answer::No, question); });
  EXPECT_EQ(dlg->mode(), 'N');
  // Yes adds the class and the member is charged by it.
  clerk.save([&] { w.ui.answer(Answer::Yes, question); });
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["BEITART"], "BC");
  EXPECT_EQ(m["BTRG"], "88.00");
  EXPECT_EQ(m["OBTRG"], "73.33") << "88.00 / 12 x 10";
  EXPECT_EQ(m["ANZETK"], "1") << "new members of the association get one newspaper";
  int rows = 0;
  for (const auto& r : test::readTable(w.table("BEITRAG")))
    if (r["ART"] == "B" && r["KLASSE"] == "BC") {
      ++rows;
      EXPECT_EQ(r["BETRAG"], "88.00");
      EXPECT_EQ(r["BTEXT"], "01H 02W");
      EXPECT_EQ(r["GUELTIGVON"], "20260101");
      EXPECT_EQ(r["DATKEY"], "20260101");
    }
  EXPECT_EQ(rows, 1);

  // The next member with the same objects finds the class without a question.
  clerk.newMember("1000002", "Haus", "Horst", "");
  clerk.type(D::kHaeuser, "1");
  clerk.type(D::kWohnungen, "2");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("1000002")["BEITART"], "BC");
}

TEST_F(MemberRules, Association48RefusesTheShortMembershipClassAndImpossibleCounts) {
  startAs("48", {{"BKLKURZM", "AB"}});
  struct Case {
    const char* houses;
    const char* flats;
    std::string message;
  } cases[] = {
      {"0", "1", texts::shortMembership("AB")},
      {"26", "1", texts::kAnzahlObjekte},
  };
  for (const auto& c : cases) {
    clerk.newMember("1000001", "Haus", "Hanna", "");
    clerk.type(D::kHaeuser, c.houses);
    clerk.type(D::kWohnungen, c.flats);
    clerk.save([&] { w.ui.expectMessage(c.message); });
    EXPECT_EQ(dlg->mode(), 'N');
    clerk.command(fw::USR_CANCEL);
  }
  EXPECT_TRUE(rowsOf(w.table("MITGLIED"), "1000001").empty());
}

TEST_F(MemberRules, Association48StartsTheDuesOfALateKMemberInJuly) {
  startAs("48");
  w.platform.setToday(Date::fromYmd(2026, 8, 20));
  clerk.newMember("K000001", "Kurz", "Karl", "A");
  clerk.type(D::kAufndat, "20.08.2026");
  clerk.type(D::kBtgab, "01.08.2026");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("K000001")["BTGAB"], "20260701");
  EXPECT_EQ(member("K000001")["OBTRG"], "36.00") << "72.00 / 12 x 6";
}

// --- Court dunning: the second respondent moves with the member ------------------

TEST_F(MemberRules, ANewAddressReachesTheSecondRespondentWithUpd15) {
  struct Case {
    const char* upd15;
    const char* nameg2;
    const char* strg2;
  } cases[] = {
      {"J", "Müller", "Ringstraße 9"},   // the second person is the second respondent
      {"N", "Müller", "Lindenstraße 4"},  // the setting is off: respondent 2 keeps the address
      {"J", "", ""},                     // no second respondent: no address for one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.upd15) + "/" + c.nameg2);
    test::Workplace place;
    test::setField(place.table("ZEVSTAM1"), "UPD15", c.upd15);
    ASSERT_EQ(place.start(), app::Startup::Outcome::Run);
    Clerk at(place.ui);
    D* d = at.open(place.app());
    ASSERT_NE(d, nullptr);
    at.newMember("1000001", "Müller", "Anna");
    at.save();
    test::appendRow(place.table("MAHNB"), {{"MITGNR", "1000001"}, {"NAMEG1", "Müller"}, {"NAMEG2", c.nameg2},
                                           {"STRG1", "Lindenstraße 4"}, {"STRG2", *c.nameg2 ? "Lindenstraße 4" : ""}});
    test::appendRow(place.table("MIPERSON"), {{"MITGNR", "1000001"}, {"NAME2", "Müller"}, {"STRASSE2", "Lindenstraße 4"}});
    at.command(fw::USR_EDIT);
    at.type(D::kStrasse, "Ringstraße 9");
    at.save([&] { place.ui.answer(Answer::Yes, "Soll Adressenänderung auch für die 2.Person gelten ?"); });
    ASSERT_EQ(d->mode(), 'A');
    EXPECT_EQ(rowsOf(place.table("MIPERSON"), "1000001")[0]["STRASSE2"], "Ringstraße 9");
    auto mb = rowsOf(place.table("MAHNB"), "1000001");
    ASSERT_EQ(mb.size(), 1u);
    EXPECT_EQ(mb[0]["STRG1"], "Ringstraße 9");
    EXPECT_EQ(mb[0]["PLZG1"], "50667");
    EXPECT_EQ(mb[0]["STRG2"], c.strg2);
    EXPECT_EQ(mb[0]["ORTG2"], *c.strg2 && std::string(c.upd15) == "J" ? "Köln" : "");
    place.ui.verifyAllAnswersUsed();
  }
}

// --- Association "40": a record changed under the edit is not saved ----------------

// Writes a text field of a record straight into the file, as a program that
// ignores the locks would.
void overwriteField(const std::filesystem::path& dbf, uint32_t record, const std::string& name,
                    const std::string& value) {
  std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(f.good()) << dbf;
  unsigned char head[32];
  f.read(reinterpret_cast<char*>(head), 32);
  uint32_t headerLen = head[8] | (head[9] << 8), recordLen = head[10] | (head[11] << 8);
  uint32_t offset = 1;  // the deleted flag
  for (uint32_t pos = 32; pos + 32 <= headerLen; pos += 32) {
    unsigned char d[32];
    f.seekg(pos);
    f.read(reinterpret_cast<char*>(d), 32);
    if (d[0] == 0x0D) break;
    std::string field(reinterpret_cast<char*>(d), strnlen(reinterpret_cast<char*>(d), 11));
    if (field == name) {
      std::string bytes = value;
      bytes.resize(d[16], ' ');
      f.seekp(headerLen + (record - 1) * recordLen + offset);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return;
    }
    offset += d[16];
  }
  FAIL() << name << " not in " << dbf;
}

std::string errorLog(const test::Workplace& w) { return test::fileText(w.program() / "Error.txt"); }

TEST_F(MemberRules, Association40SavesNothingIntoARecordThatNoLongerHoldsTheMember) {
  startAs("40");
  clerk.newMember("1000001", "Vierzig", "Vera");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  clerk.type(D::kOrt, "Bonn");
  // A faulty program elsewhere writes a different number into the record
  // meanwhile, past the lock.
  overwriteField(w.table("MITGLIED"), 1, "MITGNR", "1000009");
  clerk.save([&] { w.ui.expectMessage(texts::kInkonsistentNichtGespeichert); });
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("1000009")["ORT"], "Köln") << "nothing written";
  EXPECT_NE(errorLog(w).find(texts::kInkonsistent), std::string::npos);
}

TEST_F(MemberRules, Association40LogsTheDeletionOfAMember) {
  startAs("40");
  clerk.newMember("1000001", "Vierzig", "Vera");
  clerk.save();
  w.ui.answer(Answer::Yes, "löschen");
  clerk.command(fw::USR_DEL);
  EXPECT_TRUE(rowsOf(w.table("MITGLIED"), "1000001").empty());
  EXPECT_NE(errorLog(w).find("Mitgliedstamm USR_DEL_OK: 1000001"), std::string::npos);
}

}  // namespace
}  // namespace zev::members
