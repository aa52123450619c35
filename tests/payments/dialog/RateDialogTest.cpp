// The dues table "Beiträge & Gebühren": a new amount of a class is a new row
// with a later validity date, the checks of saving, the short-membership
// question, and the change of a row opened from the dues-class view.
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "framework/TableViewDialog.h"
#include "payments/DuesRates.h"
#include "payments/dialog/RateDialog.h"

namespace zev::test {
namespace {

using payments::RateDialog;
using R = RateDialog;

class Rates : public PaymentDialogs {
 protected:
  void SetUp() override {
    appendTyped(w.table("BEITRAG"), {{"ART", "B"}, {"KLASSE", "QA"}, {"BETRAG", "120.00"},
                                     {"GUELTIGVON", "01.01.2026"}, {"DATKEY", "20260101"}});
    start();
  }
  std::vector<TableRow> classRows(const std::string& klasse) {
    std::vector<TableRow> out;
    for (auto& r : readTable(w.table("BEITRAG")))
      if (!r.deleted && r["KLASSE"] == klasse) out.push_back(r);
    return out;
  }
};

TEST_F(Rates, ANewAmountFromJulyIsANewRowAndTheAmountFollowsTheDate) {
  R* dlg = w.app().open<R>();
  ASSERT_NE(dlg, nullptr);
  deliver();
  command(dlg, fw::USR_NEW);
  ASSERT_EQ(dlg->mode(), fw::kModeNew);
  type(dlg, R::kKlasse, "qa");
  type(dlg, R::kBetrag, "132");
  type(dlg, R::kGueltig, "01.07.2026");
  type(dlg, R::kText, "Erhöhung");
  save(dlg);
  ASSERT_EQ(dlg->mode(), fw::kModeView);
  auto rows = classRows("QA");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]["ART"], "B");
  EXPECT_EQ(rows[1]["DATKEY"], "20260701");
  EXPECT_EQ(rows[1]["BETRAG"], "132.00");

  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto beitrag = session.env().open(w.table("BEITRAG"));
  ASSERT_TRUE(beitrag.isOk());
  auto rates = payments::DuesRates::load(**beitrag, 'B', "QA");
  ASSERT_TRUE(rates.isOk());
  struct Case {
    Date at;
    const char* amount;
  } cases[] = {{Date::fromYmd(2026, 3, 15), "120.00"}, {Date::fromYmd(2026, 6, 30), "120.00"},
               {Date::fromYmd(2026, 7, 1), "132.00"}};
  for (const auto& c : cases) EXPECT_EQ(rates->amountAt(c.at)->toPlainString(), c.amount) << c.at.toGerman();
}

TEST_F(Rates, SavingChecksClassAmountDateAndAsksAboutTheShortMembershipClass) {
  R* dlg = w.app().open<R>();
  ASSERT_NE(dlg, nullptr);
  deliver();
  struct Case {
    const char* klasse;
    const char* betrag;
    const char* datum;
    const char* message;
  } cases[] = {
      {"", "10", "01.01.2026", "Beitragsklasse fehlt"},
      {"QC", "0", "01.01.2026", "Betrag muß größer Null sein !"},
      {"QC", "10", "", "Datumsangabe fehlt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    command(dlg, fw::USR_NEW);
    type(dlg, R::kKlasse, c.klasse);
    type(dlg, R::kBetrag, c.betrag);
    type(dlg, R::kGueltig, c.datum);
    save(dlg, [&] { w.ui.expectMessage(c.message); });
    EXPECT_EQ(dlg->mode(), fw::kModeNew);
    command(dlg, fw::USR_CANCEL);
  }
  // "KM": No keeps the dialog open with nothing stored; Yes stores it as the short membership.
  command(dlg, fw::USR_NEW);
  type(dlg, R::kKlasse, "KM");
  type(dlg, R::kBetrag, "30");
  type(dlg, R::kGueltig, "01.01.2026");
  save(dlg, [&] { w.ui.answer(fw::Answer::No, "steht für eine Kurzmitgliedschaft"); });
  EXPECT_EQ(dlg->mode(), fw::kModeNew);
  EXPECT_TRUE(classRows("KM").empty());
  save(dlg, [&] { w.ui.answer(fw::Answer::Yes, "Wollen Sie >KM< einrichten?"); });
  EXPECT_EQ(dlg->mode(), fw::kModeView);
  auto km = classRows("KM");
  ASSERT_EQ(km.size(), 1u);
  EXPECT_EQ(km[0]["BTEXT"], "Kurzmitgliedschaft");
}

TEST_F(Rates, TheDuesClassViewOpensTheDialogForItsRow) {
  auto* view = w.app().open<fw::TableViewDialog>(RateDialog::viewsWithMaintenance(w.app()), w.app().data(), nullptr, 8,
                                                "");
  ASSERT_NE(view, nullptr);
  deliver();
  // The clerk picks the row of class QA in the list.
  auto all = readTable(w.table("BEITRAG"));
  int64_t qa = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]["KLASSE"] == "QA") qa = static_cast<int64_t>(i) + 1;
  w.app().postMessage(view->hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, fw::EditDialog::gotoParam(qa));
  deliver();
  command(view, fw::USR_EDIT);
  auto* dlg = dialogNamed<R>("TAB_BEITRAG");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->mode(), fw::kModeEdit);
  EXPECT_EQ(trim(dlg->getText(R::kKlasse)), "QA");
  type(dlg, R::kText, "Grundbeitrag");
  save(dlg);
  EXPECT_EQ(dialogNamed<R>("TAB_BEITRAG"), nullptr);
  EXPECT_EQ(classRows("QA")[0]["BTEXT"], "Grundbeitrag");
}

}  // namespace
}  // namespace zev::test
