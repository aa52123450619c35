// A clerk at "Daten zum Verein": changes the association's address and the
// installation's settings, a debtor class that gets its dues row, a
// resubmission condition that is refused, the federal state chosen outside
// the edit mode, the member count, and the association's SEPA data and
// accounts opened from here.
#include <gtest/gtest.h>

#include "../../payments/dialog/PaymentDialogFixture.h"
#include "common/PasswordCodec.h"
#include "members/dialog/AssociationDataDialog.h"
#include "members/dialog/RegisterMemberDialog.h"
#include "members/dialog/UserRightsDialog.h"

namespace zev::test {
namespace {

using members::AssociationDataDialog;
using A = AssociationDataDialog;

class AssociationDataDialogTest : public PaymentDialogs {
 protected:
  void SetUp() override {
    addMember("1000001", "Muster", "Max", {{"AUFNDAT", "01.01.2020"}, {"ANZETK", "1"}});
    addMember("1000002", "Beispiel", "Erika", {{"AUFNDAT", "01.01.2019"}, {"ENDEM", "31.01.2026"}});
    // The manager's password.
    setField(w.table("ZEVSTAM2"), "CW1", common::PasswordCodec(1000).hash("Chef2026"));
    start();
    members::registerMemberDialog(w.app());
    w.app().command(app::cmd::kAssociationData);
    deliver();
    dlg = dialogNamed<A>("VEREINSSTAMM");
    ASSERT_NE(dlg, nullptr);
  }
  TableRow settings() { return readTable(w.table("ZEVSTAM1")).front(); }
  TableRow section() {
    for (const TableRow& r : readTable(w.table("ZEVSTAM2")))
      if (r["ZEVNR"] == "12") return r;
    return {};
  }
  A* dlg = nullptr;
};

TEST_F(AssociationDataDialogTest, TheClerkChangesAddressAndSettingsInOneSave) {
  // One section only: no mandant to choose, none shown.
  EXPECT_FALSE(dlg->control(A::kMandant).enabled);
  EXPECT_FALSE(dlg->control(A::kMdt).visible);

  command(dlg, fw::USR_EDIT);
  type(dlg, A::kVorsitz, "Erika Vorsitz");
  type(dlg, A::kStrasse, "Marktplatz 1");
  dlg->userSetCheck(2013, true);           // "Orte anhand der PLZ ermitteln"
  dlg->userSetCheck(2019, true);           // "Neue Mitglieds-Nr. vorschlagen"
  dlg->userSetCheck(2069, false);          // "IBAN-NR. teilweise verdeckt drucken"
  type(dlg, A::kBklschuldn, "SD");
  type(dlg, A::kTxtschuldn, "Achtung Schuldner");
  type(dlg, A::kCondwvorlg, "WVORLGDAT <= DATE() .AND. .NOT. ERLEDIGT");
  save(dlg, [&] { w.ui.expectMessage("Aktive Bedingung"); });
  EXPECT_FALSE(dlg->isEditing());

  TableRow z2 = section(), z1 = settings();
  EXPECT_EQ(z2["VORSITZ"], "Erika Vorsitz");
  EXPECT_EQ(z2["STRASSE"], "Marktplatz 1");
  EXPECT_EQ(z1["PLZ"], "T");
  EXPECT_EQ(z1["UPD02"], "J");
  EXPECT_EQ(z1["UPD24"], "N");
  EXPECT_EQ(z1["BKLSCHULDN"], "SD");
  EXPECT_EQ(z1["TXTSCHULDN"], "Achtung Schuldner");
  EXPECT_EQ(z1["CONDWVORLG"], "WVORLGDAT <= DATE() .AND. .NOT. ERLEDIGT");
  // The debtor class got its dues row from the start of the accounting year.
  int rows = 0;
  for (const TableRow& r : readTable(w.table("BEITRAG")))
    if (r["ART"] == "B" && r["KLASSE"] == "SD") {
      ++rows;
      EXPECT_EQ(r["BTEXT"], "Schuldner");
      EXPECT_EQ(r["DATKEY"].substr(4), "0101");
    }
  EXPECT_EQ(rows, 1);
}

TEST_F(AssociationDataDialogTest, AFaultyResubmissionConditionKeepsTheDialogInEditMode) {
  command(dlg, fw::USR_EDIT);
  type(dlg, A::kVorsitz, "Nicht gespeichert");
  type(dlg, A::kCondwvorlg, "WVDATUM = DATE()");
  save(dlg, [&] { w.ui.expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen!"); });
  EXPECT_TRUE(dlg->isEditing());
  EXPECT_EQ(settings()["CONDWVORLG"], "");
  EXPECT_NE(section()["VORSITZ"], "Nicht gespeichert");
  // Put right, the save goes through.
  type(dlg, A::kCondwvorlg, "WVORLGDAT = DATE()");
  save(dlg, [&] { w.ui.expectMessage("Aktive Bedingung"); });
  EXPECT_FALSE(dlg->isEditing());
  EXPECT_EQ(section()["VORSITZ"], "Nicht gespeichert");
}

TEST_F(AssociationDataDialogTest, TheFederalStateIsKeptAtOnce) {
  dlg->userSelect(A::kState, 15);  // Thüringen
  deliver();
  EXPECT_EQ(settings()["RESOURCE"], "15");
  dlg->userSelect(A::kDuesStart, 3);  // Jahresanfang
  deliver();
  EXPECT_EQ(settings()["POSBTGAB"], "3");
}

TEST_F(AssociationDataDialogTest, CountingStoresTheFiguresOfTheMonth) {
  dlg->userClick(A::kCount);
  deliver();
  TableRow z2 = section();
  EXPECT_EQ(z2["ANZMITG"], "1");  // the member who left in January is not counted
  EXPECT_EQ(z2["ANZABO"], "1");
  EXPECT_EQ(z2["TAGDAT"], w.app().platform().today().toDtos());
  std::string view = dlg->getText(A::kCounts);
  EXPECT_NE(view.find("Mitgliedszahlen vom: " + w.app().platform().today().toGerman()), std::string::npos) << view;
  EXPECT_NE(view.find("Insgesamt"), std::string::npos) << view;
  EXPECT_TRUE(dlg->control(A::kCount).enabled);
  EXPECT_FALSE(dlg->control(A::kStopCount).enabled);
}

TEST_F(AssociationDataDialogTest, TheSepaDataAndTheAccountsOpenFromHere) {
  dlg->userClick(A::kSepa);
  deliver();
  EXPECT_NE(dialogNamed<fw::Dialog>("SEPA_STAMM"), nullptr);
  dlg->userPage(A::kPageOptions1);
  dlg->userClick(A::kAccounts);
  deliver();
  EXPECT_NE(dialogNamed<fw::Dialog>("TAB_VKONTO"), nullptr);
  // Opening the command again brings this dialog to the front.
  w.app().command(app::cmd::kAssociationData);
  deliver();
  EXPECT_EQ(dialogNamed<A>("VEREINSSTAMM"), dlg);
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

TEST_F(AssociationDataDialogTest, RightsAreGrantedOnlyAfterTheManagersPassword) {
  using R = members::UserRightsDialog;
  dlg->userPage(A::kPageOptions1);
  dlg->userClick(A::kRights);
  deliver();
  auto* rights = dialogNamed<R>("TAB_BERECHTIGUNG");
  ASSERT_NE(rights, nullptr);
  // Without the password nothing can be changed.
  w.password = "Kasse";
  command(rights, fw::USR_NEW);
  EXPECT_FALSE(rights->isEditing());

  // With it: a new row numbered past the others; the login name is checked.
  w.password = "Chef2026";
  command(rights, fw::USR_NEW);
  ASSERT_EQ(rights->mode(), fw::kModeNew);
  std::string number = std::string(trim(rights->getText(R::kLfdnr)));
  EXPECT_EQ(number.size(), 2u);
  type(rights, R::kTeilnehmer, "jürgen");
  rights->userSetCheck(R::kMidaten, true);
  save(rights, [&] { w.ui.expectMessage("Zeichen >ü< nicht erlaubt."); });
  EXPECT_TRUE(rights->isEditing());
  type(rights, R::kTeilnehmer, "juergen");
  save(rights);
  EXPECT_FALSE(rights->isEditing());
  bool found = false;
  for (const TableRow& r : readTable(w.table("RECHTE")))
    if (r["TEILNEHMER"] == "juergen") {
      found = true;
      EXPECT_EQ(r["LFDNR"], number);
      EXPECT_EQ(r["MIDATEN"], "T");
      EXPECT_EQ(r["UPDATE"], w.app().platform().today().toDtos());
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zev::test
