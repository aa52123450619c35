// Two dialogs the member dialog opens for the member shown: the change of
// the dues class during the year ("Beitragsklasse", command 104) and the
// split of a payment over single special costs ("Buchung Sonderkosten",
// command 4030 on the booking page).
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "payments/dialog/ClassChangeDialog.h"
#include "payments/dialog/SplitBookingDialog.h"

namespace zev::test {
namespace {

using payments::ClassChangeDialog;
using payments::SplitBookingDialog;

class FromTheMemberDialog : public PaymentDialogs {
 protected:
  void SetUp() override {
    for (const auto& [klasse, betrag] : std::vector<std::pair<std::string, std::string>>{{"QA", "120.00"},
                                                                                         {"QB", "180.00"}})
      appendTyped(w.table("BEITRAG"), {{"ART", "B"}, {"KLASSE", klasse}, {"BETRAG", betrag},
                                       {"GUELTIGVON", "01.01.2020"}, {"DATKEY", "20200101"}});
    addMember("1000001", "Müller", "Anna", {{"BEITART", "QA"}, {"OALLG", "50.00"}});
    for (const auto& [text, soll] : std::vector<std::pair<std::string, std::string>>{{"KOPIEN", "-20.00"},
                                                                                     {"PORTO", "-30.00"}})
      appendTyped(w.table("JOURNAL"), {{"MITGNR", "1000001"}, {"BUDAT", "10.02.2026"}, {"BUCHART", "09"},
                                       {"SOLL", soll}, {"BUTEXT", text}, {"SACHB", "AB"}});
    start();
    clerk.open(w.app());
    ASSERT_NE(clerk.dlg, nullptr);
    clerk.type(members::MemberMasterDialog::kSearch, "1000001");
    w.app().sendMessage(clerk.dlg->hwnd(), fw::WM_SEEKNOW, 0, 0);
    clerk.deliver();
    ASSERT_EQ(clerk.text(members::MemberMasterDialog::kMitgnr), "1000001");
  }
  ClassChangeDialog* classDialog() { return dialogNamed<ClassChangeDialog>("BKLASSE_M11"); }
  // The clerk clicks "Beitragsklasse" and types the new class and date.
  ClassChangeDialog* changeClass(const std::string& klasse, const std::string& date) {
    clerk.dlg->userClick(members::MemberMasterDialog::kCmdDuesClass);
    deliver();
    ClassChangeDialog* c = classDialog();
    if (!c) return nullptr;
    EXPECT_EQ(trim(c->getText(ClassChangeDialog::kOldText)), "Ändern der Beitragsklasse >QA< in");
    type(c, ClassChangeDialog::kNewClass, klasse);
    type(c, ClassChangeDialog::kDate, date);
    return c;
  }

  Clerk clerk{w.ui};
};

TEST_F(FromTheMemberDialog, AClassChangeOnTheFirstOfAprilBooksNineMonthsOfTheDifference) {
  ClassChangeDialog* c = changeClass("QB", "01.04.2026");
  ASSERT_NE(c, nullptr);
  w.ui.answer(fw::Answer::Yes, "Eingaben so korrekt?");
  w.ui.answer(fw::Answer::Yes, "Mitglied: 1000001 erhält ein Beitragssoll von -45.00");
  c->userClick(fw::IDOK);
  deliver();
  EXPECT_EQ(classDialog(), nullptr);
  TableRow m = row("MITGLIED", "1000001");
  EXPECT_EQ(m["BEITART"], "QB");
  EXPECT_EQ(m["ALTBKL"], "QA");
  EXPECT_EQ(m["BTRG"], "180.00");
  EXPECT_EQ(m["OBTRG"], "45.00");
  EXPECT_EQ(m["BTGAB"], "20260401");
  std::vector<TableRow> booked;
  for (auto& r : rows("JOURNAL", "1000001"))
    if (r["BUTEXT"] == "NEUER BEITRAG") booked.push_back(r);
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0]["SOLL"], "-45.00");
  EXPECT_EQ(booked[0]["BUCHART"], "01");
  EXPECT_EQ(booked[0]["ZAHLWEG"], "K");
  // The member dialog shows the new class.
  EXPECT_EQ(clerk.text(members::MemberMasterDialog::kBeitart), "QB");
}

TEST_F(FromTheMemberDialog, AClassChangeDatedNextYearIsOnlyScheduled) {
  ClassChangeDialog* c = changeClass("QB", "01.02.2027");
  ASSERT_NE(c, nullptr);
  w.ui.answer(fw::Answer::Yes, "Eingaben so korrekt?");
  c->userClick(fw::IDOK);
  deliver();
  TableRow m = row("MITGLIED", "1000001");
  EXPECT_EQ(m["BEITART"], "QA");
  EXPECT_EQ(m["BTRG"], "120.00");
  EXPECT_EQ(m["NEXTBKL"], "QB");
  EXPECT_EQ(m["NEXTBTGAB"], "20270201");
  for (auto& r : rows("JOURNAL", "1000001")) EXPECT_NE(r["BUTEXT"], "NEUER BEITRAG");
}

TEST_F(FromTheMemberDialog, AnUnknownClassOrABackdatedChangeIsRefusedAndTheDialogStays) {
  ClassChangeDialog* c = changeClass("ZZ", "01.04.2026");
  ASSERT_NE(c, nullptr);
  w.ui.expectMessage("Beitragsklasse >ZZ< nicht bekannt!");
  c->userClick(fw::IDOK);
  deliver();
  ASSERT_EQ(classDialog(), c);
  type(c, ClassChangeDialog::kNewClass, "QB");
  type(c, ClassChangeDialog::kDate, "01.12.2025");
  w.ui.expectMessage("Rückdatieren nicht erlaubt");
  c->userClick(fw::IDOK);
  deliver();
  c->userClick(fw::IDCANCEL);
  deliver();
  EXPECT_EQ(classDialog(), nullptr);
  EXPECT_EQ(row("MITGLIED", "1000001")["BEITART"], "QA");
}

TEST_F(FromTheMemberDialog, APaymentSplitOverTwoSpecialCostsBooksTwoRows) {
  clerk.dlg->userPage(members::MemberMasterDialog::kPageBooking);
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(clerk.dlg->mode(), fw::kModeEdit);
  clerk.dlg->userClick(members::MemberMasterDialog::kCmdSplit);
  deliver();
  auto* s = dialogNamed<SplitBookingDialog>("DIALOG_SPLITTEN");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->rows().size(), 2u);
  EXPECT_EQ(s->caption(), "Sammelbuchung Sonderkosten für Mitgl.Nr. 1000001");
  EXPECT_EQ(trim(s->getText(SplitBookingDialog::kOpen)), "-50,00");
  type(s, SplitBookingDialog::idOf(0, SplitBookingDialog::kHaben), "20");
  type(s, SplitBookingDialog::idOf(1, SplitBookingDialog::kHaben), "10");
  leaveTo(s, SplitBookingDialog::idOf(0, SplitBookingDialog::kText));
  EXPECT_EQ(trim(s->getText(SplitBookingDialog::kOpen)), "-20,00");
  w.ui.expectMessage("2x Sonderkosten gebucht.");
  s->userClick(SplitBookingDialog::kBook);
  deliver();
  EXPECT_EQ(dialogNamed<SplitBookingDialog>("DIALOG_SPLITTEN"), nullptr);
  EXPECT_EQ(clerk.dlg->mode(), fw::kModeView);
  EXPECT_EQ(row("MITGLIED", "1000001")["OALLG"], "20.00");
  std::vector<std::string> paid;
  for (auto& r : rows("JOURNAL", "1000001"))
    if (r["HABEN"] != "0.00" && r["HABEN"] != "0") paid.push_back(r["HABEN"] + " " + r["BUCHART"]);
  std::sort(paid.begin(), paid.end());
  EXPECT_EQ(paid, (std::vector<std::string>{"10.00 09", "20.00 09"}));
}

}  // namespace
}  // namespace zev::test
