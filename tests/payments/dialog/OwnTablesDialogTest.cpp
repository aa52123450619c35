// The association's own tables of banks: the short list of bank codes
// ("Bankleitzahlen", BLZTAB) and the association's accounts
// ("Vereinskonto", VKONTEN).
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "payments/AssociationAccounts.h"
#include "payments/dialog/AssociationAccountDialog.h"
#include "payments/dialog/OwnBankCodeDialog.h"

namespace zev::test {
namespace {

using payments::AssociationAccountDialog;
using payments::OwnBankCodeDialog;

class OwnTables : public PaymentDialogs {
 protected:
  void SetUp() override {
    loadDirectory();
    start();
  }
};

TEST_F(OwnTables, AShortCodeIsKeptOnceWithTheDirectorysBankName) {
  auto* dlg = w.app().open<OwnBankCodeDialog>();
  ASSERT_NE(dlg, nullptr);
  deliver();
  command(dlg, fw::USR_NEW);
  type(dlg, OwnBankCodeDialog::kKennz, "CK");
  type(dlg, OwnBankCodeDialog::kBlz, "37040044");
  leaveTo(dlg, OwnBankCodeDialog::kKennz);
  EXPECT_EQ(trim(dlg->getText(OwnBankCodeDialog::kBank)), "Commerzbank");
  save(dlg);
  EXPECT_EQ(fieldOf(w.table("BLZTAB"), "BANK", "KZBLZ", "CK"), "Commerzbank");
  EXPECT_EQ(fieldOf(w.table("BLZTAB"), "SACHB", "KZBLZ", "CK"), w.app().data().cSb);

  command(dlg, fw::USR_NEW);
  type(dlg, OwnBankCodeDialog::kKennz, "CK");
  type(dlg, OwnBankCodeDialog::kBlz, "10000000");
  save(dlg, [&] { w.ui.expectMessage("Tabelleneintrag >CK< bereits vorhanden."); });
  EXPECT_EQ(dlg->mode(), fw::kModeNew);
  command(dlg, fw::USR_CANCEL);
}

TEST_F(OwnTables, AnAccountOfTheAssociationIsFoundByItsPurpose) {
  auto* dlg = w.app().open<AssociationAccountDialog>();
  ASSERT_NE(dlg, nullptr);
  deliver();
  command(dlg, fw::USR_NEW);
  EXPECT_EQ(trim(dlg->getText(AssociationAccountDialog::kTyp)), "xx");
  type(dlg, AssociationAccountDialog::kTyp, "BZ1");
  type(dlg, AssociationAccountDialog::kKtonr, "532013000");
  type(dlg, AssociationAccountDialog::kBlz, "37040044");
  leaveTo(dlg, AssociationAccountDialog::kTyp);
  EXPECT_EQ(trim(dlg->getText(AssociationAccountDialog::kBankName)), "Commerzbank");
  EXPECT_EQ(trim(dlg->getText(AssociationAccountDialog::kBic)), "COBADEFFXXX");
  save(dlg);
  EXPECT_EQ(dlg->mode(), fw::kModeView);
  EXPECT_EQ(fieldOf(w.table("VKONTEN"), "KTONR", "TYP", "BZ1"), "00532013000");
  EXPECT_EQ(fieldOf(w.table("VKONTEN"), "IBANNR", "TYP", "BZ1"), "DE89 3704 0044 0532 0130 00");

  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto vkonten = session.env().open(w.table("VKONTEN"));
  ASSERT_TRUE(vkonten.isOk());
  auto found = payments::AssociationAccounts::forPurpose(**vkonten, w.app().data().cVnr, "", "BZ");
  ASSERT_TRUE(found.isOk());
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ((*found)[0].bic, "COBADEFFXXX");

  // Without a bank code nothing is saved.
  command(dlg, fw::USR_NEW);
  type(dlg, AssociationAccountDialog::kTyp, "BZ2");
  type(dlg, AssociationAccountDialog::kKtonr, "1234567");
  save(dlg, [&] { w.ui.expectMessage("BLZ fehlt"); });
  EXPECT_EQ(dlg->mode(), fw::kModeNew);
  command(dlg, fw::USR_CANCEL);
}

}  // namespace
}  // namespace zev::test
