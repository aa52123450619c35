// The member master dialog as a clerk uses it: new members with the number
// proposal, the admission fee and the dues written to the journal; changes
// of the address; payments at the counter; the end of a membership with its
// credit; the delete cascade; the checks of saving with their messages; the
// recent-members list; and two workstations at the same member.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/Messages.h"
#include "MemberDialogSession.h"
#include "members/MemberTexts.h"

namespace zev::members {
namespace {

using test::Clerk;
using test::rowsOf;
using test::Workplace;
using D = MemberMasterDialog;
using fw::Answer;

std::string ifeld(int y, int m, int d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%12.10f", 10000000.0 / (y * 10000 + m * 100 + d));
  return std::string(trim(buf));
}

class MemberDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(w.start(), app::Startup::Outcome::Run);
    ASSERT_NE(clerk.open(w.app()), nullptr) << "command 101 opens the member dialog";
    dlg = clerk.dlg;
  }
  void TearDown() override { w.ui.verifyAllAnswersUsed(); }
  std::vector<test::TableRow> journal(const std::string& nr) { return rowsOf(w.table("JOURNAL"), nr); }
  test::TableRow member(const std::string& nr) {
    auto rows = rowsOf(w.table("MITGLIED"), nr);
    return rows.empty() ? test::TableRow{} : rows.front();
  }
  // The first member of the tests: Anna Müller-Lüdenscheidt, class A.
  void admitAnna() {
    clerk.newMember("1000001", "Müller-Lüdenscheidt", "Anna");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
  }

  Workplace w;
  Clerk clerk{w.ui};
  D* dlg = nullptr;
};

TEST_F(MemberDialog, OneInstanceAndTheMemberFunctionsOnlyWhileItIsOpen) {
  EXPECT_EQ(dlg->captionText(), "Mitgliedsstamm - 02.03.2026");
  // A member function that is part of the program (here a stand-in) is
  // enabled only while the member dialog is open.
  w.app().registerDialog(102, [](app::MainWindow&) -> fw::Dialog* { return nullptr; });
  dlg->userClose();
  clerk.deliver();
  EXPECT_FALSE(w.app().menu().isEnabled(102));
  ASSERT_NE(clerk.open(w.app()), nullptr);
  dlg = clerk.dlg;
  EXPECT_TRUE(w.app().menu().isEnabled(102));
  EXPECT_FALSE(w.app().menu().isEnabled(103)) << "not part of this version";
  EXPECT_TRUE(w.app().tools().button(2)->enabled);
  EXPECT_TRUE(w.app().tools().button(12)->enabled);
  w.app().command(101);
  clerk.deliver();
  int open = 0;
  for (const auto& e : w.app().dialogRegistry())
    if (e.name == "DIALOG_11") ++open;
  EXPECT_EQ(open, 1) << "command 101 brings the open dialog to the front";
  dlg->userClose();
  clerk.deliver();
  EXPECT_EQ(w.app().dialog(w.app().oAdr), nullptr);
  EXPECT_FALSE(w.app().tools().button(2)->enabled);
  EXPECT_FALSE(w.app().tools().button(12)->enabled);
  EXPECT_FALSE(w.app().menu().isEnabled(102));
}

TEST_F(MemberDialog, ANewMemberIsChargedDuesAndTheAdmissionFee) {
  admitAnna();
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["KEYNAME"], "MUELLERLUEDENSCHEIDTANNA");
  EXPECT_EQ(m["ANREDE"], "Frau");
  EXPECT_EQ(m["AUFNDAT"], "20260302");
  EXPECT_EQ(m["BTGAB"], "20260301") << "dues from the first of the admission month";
  EXPECT_EQ(m["BTRG"], "72.00");
  EXPECT_EQ(m["OBTRG"], "60.00") << "72.00 / 12 x 10 months";
  EXPECT_EQ(m["AUFNG"], "10.00");
  EXPECT_EQ(m["OAUFNG"], "10.00");
  EXPECT_EQ(m["JAHRW"], "6");
  EXPECT_EQ(m["SACHB"], "AD");
  EXPECT_EQ(m["GUELTIG"], "20260302");
  EXPECT_EQ(m["ZEITSCHR"], "N");
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["BUCHART"], "01");
  EXPECT_EQ(rows[0]["SOLL"], "-60.00");
  EXPECT_EQ(rows[0]["BUTEXT"], "Beitrag 2026");
  EXPECT_EQ(rows[1]["BUCHART"], "02");
  EXPECT_EQ(rows[1]["SOLL"], "-10.00");
  EXPECT_EQ(rows[1]["BUTEXT"], "Aufnahmegebühr");
  for (const auto& r : rows) {
    EXPECT_EQ(r["HABEN"], "0.00");
    EXPECT_EQ(r["MDT"], "") << "the association has no mandants";
    EXPECT_EQ(r["IFELD"], ifeld(2026, 3, 2));
    EXPECT_EQ(r["BUDAT"], "20260302");
    EXPECT_EQ(r["SACHB"], "AD");
  }
  EXPECT_EQ(clerk.text(D::kSummeOp), "70,00");
  EXPECT_EQ(clerk.text(D::kStamp), "SB: AD - 02.03.2026");
  EXPECT_EQ(clerk.text(D::kBookHeader), "1000001 / Müller-Lüdenscheidt,  Anna");
  EXPECT_EQ(clerk.text(D::kNotizTitle), "Mitglied:  Müller-Lüdenscheidt,  Anna - Summe OP: 70,00");

  // The next member gets the next number; without the admission fee nothing is charged for it.
  clerk.command(fw::USR_NEW);
  EXPECT_EQ(clerk.text(D::kMitgnr), "1000002");
  clerk.newMember("", "Berger", "Bernd", "E");
  dlg->userSetCheck(D::kAufnahme, false);
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("1000002")["OAUFNG"], "0.00");
  EXPECT_EQ(member("1000002")["OBTRG"], "40.00") << "48.00 / 12 x 10";
  ASSERT_EQ(journal("1000002").size(), 1u);
  EXPECT_EQ(journal("1000002")[0]["BUCHART"], "01");
}

TEST_F(MemberDialog, ChangingTheAddressRewritesTheKeyAndTheStamp) {
  admitAnna();
  w.platform.setToday(Date::fromYmd(2026, 3, 9));
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  clerk.type(D::kName, "Öztürk");
  clerk.type(D::kStrasse, "Ringstraße 9");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["NAME"], "Öztürk");
  EXPECT_EQ(m["KEYNAME"], "OEZTUERKANNA");
  EXPECT_EQ(m["STRASSE"], "Ringstraße 9");
  EXPECT_EQ(m["GUELTIG"], "20260309");
  EXPECT_EQ(m["OBTRG"], "60.00") << "a change of the address books nothing";
  EXPECT_EQ(journal("1000001").size(), 2u);
}

TEST_F(MemberDialog, ACounterPaymentReducesTheOpenAmounts) {
  admitAnna();
  dlg->userPage(D::kPageBooking);
  clerk.deliver();
  EXPECT_EQ(clerk.text(D::kText1), "Beitrag 2026") << "proposed where an amount is open";
  EXPECT_EQ(clerk.text(D::kOpen1), "-60,00");
  EXPECT_EQ(clerk.text(D::kText1 + 2), "") << "nothing open for fee 1";
  size_t prompts = w.prompts.size();
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  EXPECT_GT(w.prompts.size(), prompts) << "booking needs password 2";
  clerk.type(D::kZahlweg, "B");
  clerk.type(D::kAmount1, "60,00");
  clerk.type(D::kAmount1 + 1, "10,00");
  EXPECT_EQ(clerk.text(D::kRest), "0,00");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["OBTRG"], "0.00");
  EXPECT_EQ(m["OAUFNG"], "0.00");
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2]["BUCHART"], "01");
  EXPECT_EQ(rows[2]["HABEN"], "60.00");
  EXPECT_EQ(rows[2]["SOLL"], "0.00");
  EXPECT_EQ(rows[2]["ZAHLWEG"], "B");
  EXPECT_EQ(rows[2]["BUTEXT"], "Beitrag 2026");
  EXPECT_EQ(rows[3]["BUCHART"], "02");
  EXPECT_EQ(rows[3]["HABEN"], "10.00");
  EXPECT_EQ(clerk.text(D::kSummeOp), "0,00");

  // A second booking right away is ignored (a repeated click).
  clerk.command(fw::USR_EDIT);
  clerk.type(D::kZahlweg, "B");
  clerk.type(D::kText1 + 8, "Porto");
  clerk.type(D::kAmount1 + 8, "5,00");
  clerk.save();
  EXPECT_EQ(journal("1000001").size(), 4u);
  clerk.command(fw::USR_CANCEL);
}

TEST_F(MemberDialog, TheBookingPageRefusesWhatCannotBeBooked) {
  admitAnna();
  dlg->userPage(D::kPageBooking);
  clerk.command(fw::USR_EDIT);
  struct Case {
    std::string zahlweg;
    int row;
    std::string text, amount, message;
  } cases[] = {
      {"Q", 1, "", "5,00", texts::kUnbekannterZahlweg},
      {"B", 3, "", "5,00", texts::kBuchungstextFehlt},
      {"B", 1, "Beitrag 2026", "10000,00", texts::kAusserhalb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    clerk.type(D::kZahlweg, c.zahlweg);
    clerk.type(D::kText1 + c.row - 1, c.text);
    clerk.type(D::kAmount1 + c.row - 1, c.amount);
    clerk.save([&] { w.ui.expectMessage(c.message); });
    EXPECT_EQ(dlg->mode(), 'E');
    clerk.type(D::kAmount1 + c.row - 1, "0,00");
  }
  EXPECT_EQ(journal("1000001").size(), 2u);
  clerk.command(fw::USR_CANCEL);
}

TEST_F(MemberDialog, TheEndOfMembershipCreditsTheMonthsAfterIt) {
  admitAnna();
  clerk.command(fw::USR_EDIT);
  clerk.type(D::kEndem, "30.06.2026");
  clerk.save([&] { w.ui.answer(Answer::Yes, "Mitglied: 1000001 erhält eine Gutschrift von 36,00 €"); });
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["ENDEM"], "20260630");
  EXPECT_EQ(m["OBTRG"], "24.00");
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]["BUCHART"], "01");
  EXPECT_EQ(rows[2]["HABEN"], "36.00");
  EXPECT_EQ(rows[2]["ZAHLWEG"], "K");
  EXPECT_EQ(rows[2]["BUTEXT"], "BEITRAGSKORREKTUR");
}

TEST_F(MemberDialog, ClearingTheEndChargesTheYearAgain) {
  admitAnna();
  clerk.command(fw::USR_EDIT);
  clerk.type(D::kEndem, "31.03.2026");
  clerk.save([&] { w.ui.answer(Answer::No, "Gutschrift"); });  // ended, no credit booked
  ASSERT_EQ(dlg->mode(), 'A');
  // The member was not debited for this year (as after the year change).
  test::setField(w.table("MITGLIED"), "JAHRW", "5", "MITGNR", "1000001");
  clerk.command(fw::USR_EDIT);
  clerk.type(D::kEndem, "");
  clerk.save([&] {
    w.ui.answer(Answer::Yes, texts::kBeendigungAufheben);
    w.ui.answer(Answer::Yes, "Mitglied: 1000001 erhält ein Beitragssoll von 72,00 ");
  });
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["ENDEM"], "");
  EXPECT_EQ(m["JAHRW"], "6");
  EXPECT_EQ(m["OBTRG"], "132.00");
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]["BUCHART"], "01");
  EXPECT_EQ(rows[2]["SOLL"], "-72.00");
  EXPECT_EQ(rows[2]["BUTEXT"], "BEITRAG 2026");
}

TEST_F(MemberDialog, DeletingAMemberRemovesEveryRecordWithItsNumber) {
  admitAnna();
  test::appendRow(w.table("MIPERSON"), {{"MITGNR", "1000001"}, {"NAME2", "Müller"}});
  test::appendRow(w.table("HISTORIE"), {{"MITGNR", "1000001"}});
  size_t prompts = w.prompts.size();
  w.ui.answer(Answer::Yes, "löschen");
  clerk.command(fw::USR_DEL);
  EXPECT_GT(w.prompts.size(), prompts) << "the password comes first";
  for (const char* t : {"MITGLIED", "JOURNAL", "MIPERSON", "HISTORIE"})
    EXPECT_TRUE(rowsOf(w.table(t), "1000001").empty()) << t;
}

TEST_F(MemberDialog, ARecordHeldElsewhereKeepsTheWholeMember) {
  admitAnna();
  xbase::Environment other;  // another workstation holds a journal row
  auto j = other.open(w.table("JOURNAL"));
  ASSERT_TRUE(j.isOk());
  ASSERT_TRUE((*j)->goTop().isOk());
  ASSERT_TRUE((*j)->lockCurrent().isOk());
  w.ui.answer(Answer::Yes, "löschen");
  w.ui.expectMessage("JOURNAL-Datensatz bereits gesperrt. ");
  clerk.command(fw::USR_DEL);
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(rowsOf(w.table("MITGLIED"), "1000001").size(), 1u);
  EXPECT_EQ(journal("1000001").size(), 2u);
}

TEST_F(MemberDialog, TheChecksOfSavingANewMember) {
  admitAnna();
  struct Case {
    const char* what;
    std::function<void(Clerk&)> entries;
    std::string message;
  } cases[] = {
      {"number missing", [](Clerk& c) { c.type(D::kMitgnr, ""); }, saveCheckText(frs::kNummerFehlt)},
      {"name missing", [](Clerk& c) { c.type(D::kName, ""); c.type(D::kVname, ""); }, saveCheckText(frs::kNameFehlt)},
      {"no class", [](Clerk& c) { c.type(D::kBeitart, ""); }, saveCheckText(frs::kKeineKlasse)},
      {"too young", [](Clerk& c) { c.type(D::kGebdat, "01.01.2015"); }, saveCheckText(frs::kJuenger16)},
      {"no admission",
       [this](Clerk& c) {
         w.ui.expectMessage(texts::kAufnahmedatumFehlt);  // at once: no dues start to propose
         c.type(D::kAufndat, "");
       },
       saveCheckText(frs::kAufnahmeFehlt)},
      {"two years ahead", [](Clerk& c) { c.type(D::kBtgab, "01.01.2028"); }, saveCheckText(frs::kVordatieren)},
      {"no dues start", [](Clerk& c) { c.type(D::kBtgab, ""); }, saveCheckText(frs::kBtgabFehlt)},
      {"end before start", [](Clerk& c) { c.type(D::kEndem, "01.01.2026"); }, saveCheckText(frs::kEndeVorBtgab)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clerk.newMember("", "Christ", "Clara");
    c.entries(clerk);
    clerk.save([&] { w.ui.expectMessage(c.message); });
    EXPECT_EQ(dlg->mode(), 'N') << "the clerk corrects the entry";
    clerk.command(fw::USR_CANCEL);
  }
  EXPECT_EQ(rowsOf(w.table("MITGLIED"), "1000002").size(), 0u);

  // A member of the same name, first name and birth date: asked, No keeps the dialog open.
  clerk.newMember("", "Müller-Lüdenscheidt", "Anna");
  clerk.save([&] { w.ui.answer(Answer::No, saveCheckText(frs::kGleicherName, "1000001")); });
  EXPECT_EQ(dlg->mode(), 'N');
  // An empty postcode: OK saves.
  clerk.type(D::kVname, "Berta");
  clerk.type(D::kPlz, "");
  clerk.save([&] { w.ui.answer(Answer::Ok, saveCheckText(frs::kPlzFehlt)); });
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(rowsOf(w.table("MITGLIED"), "1000002").size(), 1u);
}

TEST_F(MemberDialog, TheChecksOfChangingAMember) {
  admitAnna();
  clerk.command(fw::USR_EDIT);
  clerk.type(D::kBtgab, "01.04.2026");
  clerk.save([&] { w.ui.answer(Answer::Cancel, saveCheckText(frs::kBtgabGeaendert)); });
  EXPECT_EQ(dlg->mode(), 'E');
  clerk.save([&] { w.ui.answer(Answer::Ok, saveCheckText(frs::kBtgabGeaendert)); });
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(member("1000001")["BTGAB"], "20260401");
}

TEST_F(MemberDialog, SearchLineAndRecentMembers) {
  admitAnna();
  clerk.newMember("", "Berger", "Bernd");
  clerk.save();
  clerk.newMember("", "Christ", "Clara");
  clerk.save();
  dlg->userSelect(D::kOrder, 1);  // "Name, Vorname"
  clerk.deliver();
  EXPECT_EQ(dlg->searchOrder(), 2);
  clerk.type(D::kSearch, "Berger");
  dlg->seekNow();
  clerk.deliver();
  EXPECT_EQ(clerk.text(D::kMitgnr), "1000002");
  w.ui.expectMessage("Suchbegriff >Zander< nicht gefunden!");
  clerk.type(D::kSearch, "Zander");
  dlg->seekNow();
  clerk.deliver();
  ASSERT_GE(dlg->recent().entries().size(), 3u);
  EXPECT_EQ(dlg->recent().entries()[0].mitgnr, clerk.text(D::kMitgnr));
  std::string before = clerk.text(D::kMitgnr);
  dlg->userClick(D::kCmdBack);
  clerk.deliver();
  EXPECT_NE(clerk.text(D::kMitgnr), before) << "one step back in the recent list";
}

// --- Two workstations ----------------------------------------------------------------

TEST_F(MemberDialog, TwoWorkstationsAtTheSameMember) {
  admitAnna();
  test::SecondStation second(w);
  ASSERT_EQ(second.start(), app::Startup::Outcome::Run);
  Clerk other(second.ui);
  ASSERT_NE(other.open(second.app()), nullptr);
  EXPECT_EQ(other.text(D::kMitgnr), "1000001");

  // The first clerk edits; the second cannot.
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  other.command(fw::USR_EDIT);
  EXPECT_EQ(other.dlg->mode(), 'A');
  EXPECT_EQ(second.app().notice().text(), texts::kGesperrt);

  // The change shows in the other dialog after the change notice (a few
  // minutes later than the admission's notice).
  w.platform.setNow(DateTime{Date::fromYmd(2026, 3, 2), 9 * 3600 + 300, 0});
  clerk.type(D::kPlz, "53111");  // moved to Bonn: the town follows the postcode
  clerk.type(D::kOrt, "Bonn");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  second.waitSeconds(13);
  EXPECT_EQ(other.text(D::kOrt), "Bonn");
}

}  // namespace
}  // namespace zev::members
