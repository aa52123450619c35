// The legal-protection insurance at the clerk's desk: a new member of an
// association that insures its new members goes on to the insurance dialog,
// whose save debits the premium; the end of the insurance books the credit;
// the free amount of class "X" is asked before the save and changed at once;
// the open amounts set by hand (command 108 of the member dialog) replace
// the member's journal only when asked.
#include <gtest/gtest.h>

#include "MemberDialogFixture.h"
#include "data/DataSession.h"
#include "members/dialog/FreePremiumDialog.h"
#include "members/dialog/InsuranceDialog.h"
#include "members/dialog/OpenAmountsDialog.h"
#include "members/dialog/PremiumClassDialog.h"

namespace zev::members {
namespace {

using D = MemberMasterDialog;
using I = InsuranceDialog;
using fw::Answer;

class InsuranceAtTheDesk : public test::MemberDialogAt {
 protected:
  template <class T>
  T* open(const char* name) {
    for (const auto& e : w.app().dialogRegistry())
      if (e.name == name) return dynamic_cast<T*>(w.app().dialog(e.hwnd));
    return nullptr;
  }
  void typeInto(fw::Dialog& d, int id, const std::string& text) {
    d.userFocus(id);
    d.userSetText(id, text);
    clerk.deliver();
  }
  std::vector<test::TableRow> insurance(const std::string& nr) { return test::rowsOf(w.table("RECHTSCH"), nr); }
};

TEST_F(InsuranceAtTheDesk, ANewMemberGoesOnToTheInsuranceWhoseSaveDebitsThePremium) {
  startAs("19");
  clerk.newMember("1000001", "Muster", "Max");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  I* ins = open<I>("DIALOG_14");
  ASSERT_NE(ins, nullptr) << "the association insures its new members";
  EXPECT_EQ(ins->mode(), 'N');
  // Proposed from the member: admission date and address.
  EXPECT_EQ(std::string(trim(ins->getText(I::kMitgnr))), "1000001");
  EXPECT_EQ(std::string(trim(ins->getText(I::kEintr))), "02.03.2026");
  EXPECT_EQ(std::string(trim(ins->getText(I::kStrasse))), "Lindenstraße 4");
  EXPECT_EQ(std::string(trim(ins->getText(I::kOrt))), "Köln");

  // Without a class the save is refused at the field.
  w.ui.answer(Answer::Yes, "speichern");
  ins->userClick(I::kBtnSave);
  clerk.deliver();
  EXPECT_EQ(ins->mode(), 'N');
  EXPECT_EQ(w.app().notice().text(), "Prämienklasse fehlt.");

  // Class "01" (30,00 a year) from 02.03.: ten months.
  typeInto(*ins, I::kPkl, "01");
  w.ui.answer(Answer::Yes, "speichern");
  ins->userClick(I::kBtnSave);
  clerk.deliver();
  ASSERT_EQ(ins->mode(), 'A');
  auto rs = insurance("1000001");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0]["PKL"], "01");
  EXPECT_EQ(rs[0]["OPRM1"], "25.00");
  EXPECT_EQ(rs[0]["PRM1"], "30.00");
  EXPECT_EQ(member("1000001")["RECHTS"], "T");
  auto rows = journal("1000001");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back()["BUCHART"], "10");
  EXPECT_EQ(rows.back()["BUTEXT"], "RS-Prämie");
  EXPECT_EQ(rows.back()["SOLL"], "-25.00");
  EXPECT_EQ(std::string(trim(ins->getText(I::kOprm1))), "25,00");

  // The insurance ends on 30.06.: six months come back.
  ins->userClick(I::kBtnEdit);
  clerk.deliver();
  ASSERT_EQ(ins->mode(), 'E');
  typeInto(*ins, I::kEnder, "30.06.2026");
  w.ui.answer(Answer::Yes, "speichern");
  w.ui.answer(Answer::Yes, "erhält eine Gutschrift von 15,00");
  ins->userClick(I::kBtnSave);
  clerk.deliver();
  ASSERT_EQ(ins->mode(), 'A');
  EXPECT_EQ(insurance("1000001")[0]["OPRM1"], "10.00");
  rows = journal("1000001");
  EXPECT_EQ(rows.back()["BUTEXT"], "KORREKTUR RSV-PRAEMIE");
  EXPECT_EQ(rows.back()["HABEN"], "15.00");
  EXPECT_EQ(rows.back()["ZAHLWEG"], "K");
}

TEST_F(InsuranceAtTheDesk, APremiumClassChangeDuringTheYearBooksTheDifference) {
  {
    // A second premium class, 54,00 a year.
    test::ScriptedUi quiet;
    data::DataSession session(Platform::system(), quiet);
    auto a = session.env().open(w.table("BEITRAG"));
    ASSERT_TRUE(a.isOk());
    xbase::WorkArea& b = **a;
    ASSERT_TRUE(b.appendBlank().isOk());
    ASSERT_TRUE(b.putText("ART", "R").isOk());
    ASSERT_TRUE(b.putText("KLASSE", "02").isOk());
    ASSERT_TRUE(b.putMoney("BETRAG", Money::fromCents(5400)).isOk());
    ASSERT_TRUE(b.putDate("GUELTIGVON", Date::fromYmd(2026, 1, 1)).isOk());
    ASSERT_TRUE(b.putText("DATKEY", "20260101").isOk());
    ASSERT_TRUE(b.commit().isOk());
  }
  startAs("19");
  clerk.newMember("1000001", "Muster", "Max");
  clerk.save();
  I* ins = open<I>("DIALOG_14");
  ASSERT_NE(ins, nullptr);
  typeInto(*ins, I::kPkl, "01");
  w.ui.answer(Answer::Yes, "speichern");
  ins->userClick(I::kBtnSave);
  clerk.deliver();
  ASSERT_EQ(ins->mode(), 'A');

  ins->userClick(I::kClassChange);
  clerk.deliver();
  auto* pc = open<PremiumClassDialog>("BKLASSE_M11");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(std::string(trim(pc->getText(PremiumClassDialog::kText))), "Ändern der Prämienklasse >01< in");
  EXPECT_EQ(std::string(trim(pc->getText(PremiumClassDialog::kDate))), "01.01.2027") << "next year proposed";
  typeInto(*pc, PremiumClassDialog::kKlasse, "02");
  // Dated before the premium start: refused, the dialog stays.
  typeInto(*pc, PremiumClassDialog::kDate, "01.12.2025");
  w.ui.expectMessage("Datum kleiner als >Prämie gültig ab< 02.03.2026");
  pc->userClick(fw::IDOK);
  clerk.deliver();
  ASSERT_EQ(open<PremiumClassDialog>("BKLASSE_M11"), pc);
  // From 01.04.: nine months at (54 - 30) / 12 = 18,00.
  typeInto(*pc, PremiumClassDialog::kDate, "01.04.2026");
  w.ui.answer(Answer::Yes, "Eingaben so korrekt ?");
  w.ui.answer(Answer::Yes, "erhält ein Prämiensoll von -18,00");
  pc->userClick(fw::IDOK);
  clerk.deliver();
  EXPECT_EQ(open<PremiumClassDialog>("BKLASSE_M11"), nullptr);
  auto rs = insurance("1000001");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0]["PKL"], "02");
  EXPECT_EQ(rs[0]["PRM1"], "54.00");
  EXPECT_EQ(rs[0]["OPRM1"], "43.00");
  EXPECT_EQ(rs[0]["PRMGAB"], "20260401");
  auto rows = journal("1000001");
  EXPECT_EQ(rows.back()["BUTEXT"], "NEUE PRAEMIE");
  EXPECT_EQ(rows.back()["SOLL"], "-18.00");
}

TEST_F(InsuranceAtTheDesk, TheFreeAmountOfClassXIsAskedBeforeTheSaveAndChangedAtOnce) {
  startAs("19");
  clerk.newMember("1000001", "Muster", "Max");
  clerk.save();
  I* ins = open<I>("DIALOG_14");
  ASSERT_NE(ins, nullptr);
  ASSERT_EQ(ins->mode(), 'N');
  typeInto(*ins, I::kPkl, "X");

  // Saving asks for the yearly amount first.
  w.ui.answer(Answer::Yes, "speichern");
  ins->userClick(I::kBtnSave);
  clerk.deliver();
  auto* x = open<FreePremiumDialog>("XKLASSE_M11");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->captionText(), "Prämienklasse X");
  EXPECT_EQ(std::string(trim(x->getText(FreePremiumDialog::kBetrag))), "0,00") << "a new insurance starts empty";
  EXPECT_FALSE(ins->isEnabled()) << "the insurance waits for the amount";
  EXPECT_TRUE(insurance("1000001").empty());
  // Cancelled: nothing saved, the class gets the focus.
  x->userClick(fw::IDCANCEL);
  clerk.deliver();
  EXPECT_EQ(ins->mode(), 'N');
  EXPECT_EQ(ins->focusedId(), I::kPkl);
  EXPECT_TRUE(insurance("1000001").empty());

  w.ui.answer(Answer::Yes, "speichern");
  ins->userClick(I::kBtnSave);
  clerk.deliver();
  x = open<FreePremiumDialog>("XKLASSE_M11");
  ASSERT_NE(x, nullptr);
  typeInto(*x, FreePremiumDialog::kBetrag, "-5,00");
  w.ui.expectMessage("Wert darf nicht negativ sein.");
  x->userClick(fw::IDOK);
  clerk.deliver();
  ASSERT_EQ(open<FreePremiumDialog>("XKLASSE_M11"), x) << "refused, the window stays";
  // 48,00 a year from 02.03.: ten months.
  typeInto(*x, FreePremiumDialog::kBetrag, "48,00");
  x->userClick(fw::IDOK);
  clerk.deliver();
  EXPECT_EQ(open<FreePremiumDialog>("XKLASSE_M11"), nullptr);
  ASSERT_EQ(ins->mode(), 'A');
  auto rs = insurance("1000001");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0]["PKL"], "X");
  EXPECT_EQ(rs[0]["PRM1"], "48.00");
  EXPECT_EQ(rs[0]["OPRM1"], "40.00");
  auto rows = journal("1000001");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back()["BUTEXT"], "RS-Prämie");
  EXPECT_EQ(rows.back()["SOLL"], "-40.00");
  const size_t booked = rows.size();

  // Viewing: the amount is shown, not changed.
  ins->userClick(I::kPklPick);
  clerk.deliver();
  x = open<FreePremiumDialog>("XKLASSE_M11");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->premiumMode(), FreePremiumAmount::Mode::Show);
  EXPECT_EQ(std::string(trim(x->getText(FreePremiumDialog::kBetrag))), "48,00");
  EXPECT_TRUE(x->findControl(FreePremiumDialog::kBetrag)->readOnly);
  x->userClick(fw::IDOK);
  clerk.deliver();
  EXPECT_EQ(open<FreePremiumDialog>("XKLASSE_M11"), nullptr);

  // Changing: 60,00 is written at once, nothing is booked; No keeps it open.
  ins->userClick(I::kBtnEdit);
  clerk.deliver();
  ASSERT_EQ(ins->mode(), 'E');
  ins->userClick(I::kPklPick);
  clerk.deliver();
  x = open<FreePremiumDialog>("XKLASSE_M11");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->premiumMode(), FreePremiumAmount::Mode::Change);
  typeInto(*x, FreePremiumDialog::kBetrag, "60,00");
  w.ui.answer(Answer::No, "Prämienklasse X erhält den Wert 60,00 .");
  x->userClick(fw::IDOK);
  clerk.deliver();
  ASSERT_EQ(open<FreePremiumDialog>("XKLASSE_M11"), x);
  EXPECT_EQ(insurance("1000001")[0]["PRM1"], "48.00");
  w.ui.answer(Answer::Yes, "Eventuelle Sollstellungen bitte manuell buchen.");
  x->userClick(fw::IDOK);
  clerk.deliver();
  EXPECT_EQ(open<FreePremiumDialog>("XKLASSE_M11"), nullptr);
  EXPECT_EQ(insurance("1000001")[0]["PRM1"], "60.00") << "written at once";
  // The change of the insurance is then saved; the amount stays.
  w.ui.answer(Answer::Yes, "speichern");
  ins->userClick(I::kBtnSave);
  clerk.deliver();
  ASSERT_EQ(ins->mode(), 'A');
  EXPECT_EQ(insurance("1000001")[0]["PRM1"], "60.00");
  EXPECT_EQ(insurance("1000001")[0]["OPRM1"], "40.00");
  EXPECT_EQ(journal("1000001").size(), booked) << "nothing booked";
}

TEST_F(InsuranceAtTheDesk, TheOpenAmountsSetByHandReplaceTheJournalOnlyWhenAsked) {
  startAs("");
  clerk.newMember("1000001", "Muster", "Max");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  const size_t before = journal("1000001").size();
  ASSERT_GT(before, 0u) << "the dues and the admission fee";

  dlg->userClick(D::kCmdOpenAmounts);
  clerk.deliver();
  auto* obg = open<OpenAmountsDialog>("OBG_M11");
  ASSERT_NE(obg, nullptr);
  EXPECT_EQ(obg->captionText(), "Offene Beträge setzen für 1000001");
  ASSERT_NE(obg->findControl(OpenAmountsDialog::kFirstAmount + 6), nullptr);
  EXPECT_FALSE(obg->findControl(OpenAmountsDialog::kFirstAmount + 6)->enabled) << "no insurance: no premiums";
  EXPECT_FALSE(obg->isChecked(OpenAmountsDialog::kReplace));
  typeInto(*obg, OpenAmountsDialog::kFirstAmount + 2, "36,00");  // dues of last year
  obg->userClick(fw::IDOK);
  clerk.deliver();
  EXPECT_EQ(member("1000001")["OBTRG1"], "36.00");
  EXPECT_EQ(journal("1000001").size(), before) << "the journal stays";

  dlg->userClick(D::kCmdOpenAmounts);
  clerk.deliver();
  obg = open<OpenAmountsDialog>("OBG_M11");
  ASSERT_NE(obg, nullptr);
  obg->userSetCheck(OpenAmountsDialog::kReplace, true);
  clerk.deliver();
  obg->userClick(fw::IDOK);
  clerk.deliver();
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 2u) << "dues and fees of the old system";
  EXPECT_EQ(rows[0]["BUCHART"], "00");
  EXPECT_EQ(rows[0]["BUTEXT"], "ALTSYSTEM");
  EXPECT_EQ(rows[1]["BUTEXT"], "ALTSYSTEM GEBÜHREN");
}

}  // namespace
}  // namespace zev::members
