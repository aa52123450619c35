// The member dialog's rules beyond the usual admission: the free-amount
// class "X" with its amount dialog, clearing an end date, the rules of
// single associations, the second respondent of a court dunning case.
#include <gtest/gtest.h>

#include "MemberDialogFixture.h"
#include "framework/Messages.h"
#include "members/dialog/MemberDialogTexts.h"

namespace zev::members {
namespace {

using test::Clerk;
using test::rowsOf;
using D = DIALOG_11;
using fw::Answer;

class MemberRules : public test::MemberDialogAt {};

// --- The free-amount class "X" ----------------------------------------------------

TEST_F(MemberRules, ANewClassXMemberIsChargedTheAmountGivenForTheMonthsLeft) {
  StartAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.save();
  ASSERT_NE(classXDialog(), nullptr) << "saving opens the amount dialog first";
  EXPECT_EQ(classXDialog()->cCaptionText(), "Beitragsklasse X");
  EXPECT_FALSE(dlg->IsEnabled()) << "the member dialog waits for the amount";
  EXPECT_TRUE(rowsOf(w.table("MITGLIED"), "1000001").empty()) << "nothing saved yet";

  w.ui.expectMessage(texts::kNegativerBeitrag);
  giveClassXAmount("-12,00");
  ASSERT_NE(classXDialog(), nullptr) << "a negative amount is refused, the dialog stays";

  giveClassXAmount("120,00");
  EXPECT_EQ(classXDialog(), nullptr);
  ASSERT_EQ(dlg->cModus(), 'A');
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
  StartAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.type(D::kEndem, "30.06.2026");
  clerk.save();
  giveClassXAmount("120,00");
  ASSERT_EQ(dlg->cModus(), 'A');
  EXPECT_EQ(member("1000001")["OBTRG"], "40.00") << "120.00 / 12 x (6 - 3 + 1)";
}

TEST_F(MemberRules, CancellingTheClassXDialogKeepsTheNewMemberUnsaved) {
  StartAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.save();
  ASSERT_NE(classXDialog(), nullptr);
  classXDialog()->UserClick(fw::IDCANCEL);
  clerk.deliver();
  EXPECT_EQ(classXDialog(), nullptr);
  EXPECT_TRUE(dlg->IsEnabled());
  EXPECT_EQ(dlg->cModus(), 'N') << "the entries stay to be saved again";
  EXPECT_TRUE(rowsOf(w.table("MITGLIED"), "1000001").empty());
  EXPECT_TRUE(journal("1000001").empty());
}

TEST_F(MemberRules, ChangingTheAmountOfAClassXMemberAsksAndBooksNothing) {
  StartAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.save();
  giveClassXAmount("120,00");
  ASSERT_EQ(dlg->cModus(), 'A');
  struct Case {
    Answer answer;
    std::string btrg;
  } cases[] = {{Answer::No, "120.00"}, {Answer::Yes, "150.00"}};
  for (const auto& c : cases) {
    clerk.command(fw::USR_EDIT);
    ASSERT_EQ(dlg->cModus(), 'E');
    dlg->UserClick(D::kCmdKlasse);  // the class lookup of a class-X member
    clerk.deliver();
    ASSERT_NE(classXDialog(), nullptr);
    EXPECT_EQ(std::string(trim(classXDialog()->GetText(BEITRAG_X::kBetrag))), "120,00");
    w.ui.answer(c.answer, texts::KlasseXWert("150,00"));
    giveClassXAmount("150,00");
    clerk.save();
    ASSERT_EQ(dlg->cModus(), 'A');
    EXPECT_EQ(member("1000001")["BTRG"], c.btrg);
    EXPECT_EQ(member("1000001")["OBTRG"], "100.00") << "debits are booked by hand";
    EXPECT_EQ(journal("1000001").size(), 2u);
  }
}

// --- Clearing an end date -----------------------------------------------------------

TEST_F(MemberRules, ClearingTheEndOfAMemberDebitedThisYearTakesTheCreditBack) {
  StartAs("");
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
    ASSERT_EQ(dlg->cModus(), 'A');
    clerk.command(fw::USR_EDIT);
    clerk.type(D::kEndem, "31.03.2026");
    clerk.save([&] { w.ui.answer(Answer::Yes, "Mitglied: " + nr + " erhält eine Gutschrift von 54,00 €"); });
    ASSERT_EQ(member(nr)["OBTRG"], "6.00");
    clerk.command(fw::USR_EDIT);
    clerk.type(D::kEndem, "");
    clerk.save([&] { w.ui.answer(c.answer, "Mitglied: " + nr + " erhält ein Beitragssoll von 54,00 "); });
    EXPECT_EQ(dlg->cModus(), c.mode);
    if (dlg->cModus() != 'A') clerk.command(fw::USR_CANCEL);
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
  StartAs("");
  clerk.newMember("1000001", "Xaver", "Xenia", "X");
  clerk.type(D::kEndem, "31.03.2026");
  clerk.save();
  giveClassXAmount("96,00");
  ASSERT_EQ(dlg->cModus(), 'A');
  EXPECT_EQ(member("1000001")["OBTRG"], "8.00") << "96.00 / 12 x 1";
  test::setField(w.table("MITGLIED"), "JAHRW", "5", "MITGNR", "1000001");  // as after the year change
  clerk.command(fw::USR_EDIT);
  clerk.type(D::kEndem, "");
  clerk.save([&] {
    w.ui.answer(Answer::Yes, texts::kBeendigungAufheben);
    w.ui.answer(Answer::Yes, "Mitglied: 1000001 erhält ein Beitragssoll von 96,00 ");
  });
  ASSERT_EQ(dlg->cModus(), 'A');
  EXPECT_EQ(member("1000001")["OBTRG"], "104.00");
  EXPECT_EQ(member("1000001")["BTRG"], "96.00");
}

}  // namespace
}  // namespace zev::members
