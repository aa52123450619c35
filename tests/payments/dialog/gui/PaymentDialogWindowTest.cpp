// The dialogs of bank data, SEPA master data and dues drawn by the Qt layer
// at 1280 x 800, checked for what a clerk would stumble on (labels cut off,
// controls over each other) and saved as the pictures of the documentation.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "../PaymentDialogFixture.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "members/dialog/AssociationDataDialog.h"
#include "members/dialog/RegisterMemberDialog.h"
#include "payments/dialog/BankDataDialog.h"
#include "payments/dialog/RateDialog.h"
#include "payments/dialog/SepaMasterDialog.h"
#include "support/Screenshots.h"

namespace zev::test {
namespace {

using payments::BankDataDialog;
using B = BankDataDialog;

class PaymentWindows : public PaymentDialogs {
 protected:
  void SetUp() override {
    loadDirectory();
    appendTyped(w.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"GLID", "DE98ZZZ09999999999"}, {"MNDTZUSATZ", "001"},
                                     {"ORTINKASSO", "Mieterverein Musterstadt e.V."}, {"BIC", "COBADEFFXXX"},
                                     {"IBANNR", "DE89 3704 0044 0532 0130 00"}, {"BANKNAME", "Commerzbank"},
                                     {"LFDSEPA", "17"}});
    addMember("1000001", "Schmidt-Hohenstein", "Karl-Heinz");
    addMember("1000002", "Dubois", "Amélie");
    for (const auto& [klasse, betrag, from, text] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"QA", "120.00", "01.01.2025", "Grundbeitrag"}, {"QA", "132.00", "01.07.2026", "Erhöhung Juli"},
             {"QB", "180.00", "01.01.2025", "Hausbesitzer"}})
      appendTyped(w.table("BEITRAG"), {{"ART", "B"}, {"KLASSE", klasse}, {"BETRAG", betrag}, {"GUELTIGVON", from},
                                       {"DATKEY", from.substr(6, 4) + from.substr(3, 2) + from.substr(0, 2)},
                                       {"BTEXT", text}});
    start();
    view = std::make_unique<gui::QtAppView>(w.app());
  }
  gui::DialogWindow* show(fw::Dialog* d) {
    gui::DialogWindow* window = view->windowOf(d->hwnd());
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    window->resize(1100, 720);
    window->show();
    settle();
    return window;
  }
  void settle() {
    deliver();
    processUntil([] { return false; }, 150);
  }
  void shoot(gui::DialogWindow* window, const std::string& name) {
    settle();
    expectReadable(window, window->tabs() ? window->tabs()->currentWidget() : window, name);
    QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    if (auto file = screenshotFile(name + ".png")) EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
  }
  B* openBankData(const std::string& nr) {
    w.app().cMitgnr = nr;
    w.app().command(app::cmd::kDebitAccounts);
    deliver();
    return dialogNamed<B>("DIALOG_13");
  }

  GuiAppReady qt;
  std::unique_ptr<gui::QtAppView> view;
};

TEST_F(PaymentWindows, BankDataWithAGermanAndAForeignAccount) {
  B* dlg = openBankData("1000001");
  ASSERT_NE(dlg, nullptr);
  gui::DialogWindow* window = show(dlg);
  ASSERT_NE(window, nullptr);
  command(dlg, fw::USR_EDIT);
  type(dlg, B::kBlz, "37040044");
  type(dlg, B::kKtonr, "532013000");
  leaveTo(dlg, B::kRhythm);
  save(dlg);
  ASSERT_EQ(dlg->mode(), fw::kModeView);
  shoot(window, "bank-data-german");

  // The foreign account of the second member, while it is entered.
  dlg->followMember("1000002");
  deliver();
  command(dlg, fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), fw::kModeNew);
  dlg->userSetCheck(B::kForeign, true);
  dlg->userClick(B::kForeign);
  type(dlg, B::kIbanForeign, "FR14 2004 1010 0505 0001 3M02 606");
  type(dlg, B::kBic, "PSSTFRPPPAR");
  type(dlg, B::kBank, "La Banque Postale");
  shoot(window, "bank-data-foreign-new");
  save(dlg);
  ASSERT_EQ(dlg->mode(), fw::kModeView);

  dlg->userPage(B::kPageList);
  shoot(window, "bank-data-overview");
}

TEST_F(PaymentWindows, SepaMasterDataAndTheDuesTable) {
  auto* sepa = w.app().open<payments::SepaMasterDialog>();
  ASSERT_NE(sepa, nullptr);
  gui::DialogWindow* window = show(sepa);
  ASSERT_NE(window, nullptr);
  shoot(window, "sepa-master");

  auto* rates = w.app().open<payments::RateDialog>();
  ASSERT_NE(rates, nullptr);
  gui::DialogWindow* rw = show(rates);
  ASSERT_NE(rw, nullptr);
  rw->resize(760, 520);
  shoot(rw, "dues-rates");
  rates->userPage(payments::RateDialog::kPageList);
  shoot(rw, "dues-rates-list");
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

TEST_F(PaymentWindows, AssociationDataFromTheKeyboard) {
  using A = members::AssociationDataDialog;
  members::registerMemberDialog(w.app());
  w.app().command(app::cmd::kAssociationData);
  deliver();
  auto* dlg = dialogNamed<A>("VEREINSSTAMM");
  ASSERT_NE(dlg, nullptr);
  gui::DialogWindow* window = show(dlg);
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  processUntil([&] { return QApplication::activeWindow() == window; });
  // "Ändern" clicked, the chairman typed, "Speichern" clicked.
  QTest::mouseClick(window->widgetFor(A::kBtnEdit), Qt::LeftButton);
  settle();
  ASSERT_EQ(dlg->mode(), fw::kModeEdit);
  QWidget* chair = window->widgetFor(A::kVorsitz);
  ASSERT_NE(chair, nullptr);
  chair->setFocus(Qt::TabFocusReason);
  QTest::keyClick(chair, Qt::Key_End);
  QTest::keyClicks(chair, "Dr. Anna Vogt");
  settle();
  w.ui.answer(fw::Answer::Yes, "speichern");
  QTest::mouseClick(window->widgetFor(A::kBtnSave), Qt::LeftButton);
  processUntil([&] { return dlg->mode() == fw::kModeView; }, 3000);
  settle();
  EXPECT_EQ(dlg->mode(), fw::kModeView);
  bool stored = false;
  for (const TableRow& r : readTable(w.table("ZEVSTAM2")))
    if (r["ZEVNR"] == "12") stored = r["VORSITZ"].find("Dr. Anna Vogt") != std::string::npos;
  EXPECT_TRUE(stored);
  shoot(window, "association-data");
  dlg->userPage(A::kPageOptions1);
  shoot(window, "association-options");
}

}  // namespace
}  // namespace zev::test
