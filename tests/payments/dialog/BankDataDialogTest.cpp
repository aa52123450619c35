// The clerk keeps a member's bank account and SEPA mandate in "Kontodaten
// Lastschrift" (menu 103): a new German account from bank code and account
// number, the save checks that refuse what the bank would reject, a foreign
// account, and a change of bank and mandate that leaves the old bank data
// the next SEPA file reports as an amendment.
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "framework/TableViewDialog.h"
#include "payments/Iban.h"
#include "payments/OldBankData.h"
#include "payments/dialog/BankDataDialog.h"
#include "payments/dialog/OldBankDataDialog.h"

namespace zev::test {
namespace {

using payments::BankDataDialog;
using D = BankDataDialog;

class BankData : public PaymentDialogs {
 protected:
  void SetUp() override {
    loadDirectory();
    appendTyped(w.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"GLID", "DE98ZZZ09999999999"}, {"MNDTZUSATZ", "001"},
                                     {"ORTINKASSO", "Mieterverein"}, {"BIC", "COBADEFFXXX"}});
    addMember("1000001", "Müller", "Anna");
    addMember("1000002", "Schmidt", "Bernd", {{"TITEL", "Dr."}});
    start();
  }
  // Menu 103 for a member.
  D* open(const std::string& nr) {
    w.app().cMitgnr = nr;
    w.app().command(app::cmd::kDebitAccounts);
    deliver();
    return dialogNamed<D>("DIALOG_13");
  }
  // A new German account for the member shown: the clerk presses "Ändern"
  // (no record yet: a new one), types bank code and account, saves.
  void newGermanAccount(D* dlg, const std::string& blz, const std::string& konto) {
    command(dlg, fw::USR_EDIT);
    ASSERT_EQ(dlg->mode(), fw::kModeNew);
    type(dlg, D::kBlz, blz);
    type(dlg, D::kKtonr, konto);
    leaveTo(dlg, D::kRhythm);
  }
};

TEST_F(BankData, ANewGermanAccountGetsItsIbanBicAndTheMembersDebit) {
  D* dlg = open("1000001");
  ASSERT_NE(dlg, nullptr);
  newGermanAccount(dlg, "37040044", "532013000");
  // The proposals of a new record and what the directory gave.
  EXPECT_EQ(trim(dlg->getText(D::kMitgnr)), "1000001");
  EXPECT_EQ(trim(dlg->getText(D::kFolge)), "001");
  EXPECT_EQ(trim(dlg->getText(D::kKtoinh)), "Müller, Anna");
  EXPECT_EQ(trim(dlg->getText(D::kBank)), "Commerzbank");
  EXPECT_EQ(trim(dlg->getText(D::kBic)), "COBADEFFXXX");
  EXPECT_EQ(trim(dlg->getText(D::kIbanDe)), "DE89 3704 0044 0532 0130 00");
  // The scanned mandate is picked as a file.
  w.ui.answerFile(std::filesystem::path("/ablage/mandate/1000001.pdf"), "Mandatsablage");
  dlg->userClick(D::kAblagePick);
  deliver();
  save(dlg);
  EXPECT_EQ(dlg->mode(), fw::kModeView);
  EXPECT_EQ(trim(dlg->getText(D::kRhythmText)), "jährlich");
  EXPECT_EQ(row("MITGBANK", "1000001")["MANDATABLG"], "/ablage/mandate/1000001.pdf");

  TableRow bank = row("MITGBANK", "1000001");
  EXPECT_EQ(bank["KTOINH"], "Mueller, Anna");  // the SEPA spelling of the holder
  EXPECT_EQ(bank["KTONR"], "000532013000");
  EXPECT_EQ(bank["BLZ"], "37040044");
  EXPECT_EQ(bank["IBANNR"], "DE89 3704 0044 0532 0130 00");
  EXPECT_EQ(bank["BIC"], "COBADEFFXXX");
  EXPECT_EQ(bank["MNDTFOLGE"], "001");
  EXPECT_EQ(bank["ZAHLRYMS"], "1");
  EXPECT_EQ(bank["MANDATDAT"], "20260302");
  EXPECT_EQ(bank["GUELTIG"], "20260302");
  TableRow member = row("MITGLIED", "1000001");
  EXPECT_EQ(member["LASTS"], "T");
  EXPECT_EQ(member["ZAHLRATE"], "120.00");

  // A one-off debit chosen while the record is only shown is stored at once.
  dlg->userSelect(D::kSeqtype, 2);
  deliver();
  EXPECT_EQ(dlg->mode(), fw::kModeView);
  EXPECT_EQ(row("MITGBANK", "1000001")["SEQTYPE"], "2");

  // A title goes between name and first name.
  // The member dialog moves on to a member without bank data: nothing of
  // the first member's account is shown, "Ändern" starts a new record.
  w.app().cMitgnr = "1000002";
  dlg->followMember("1000002");
  deliver();
  EXPECT_EQ(trim(dlg->getText(D::kIbanDe)), "");
  command(dlg, fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), fw::kModeNew);
  EXPECT_EQ(trim(dlg->getText(D::kKtoinh)), "Schmidt, Dr. Bernd");
  command(dlg, fw::USR_CANCEL);
}

TEST_F(BankData, SavingRefusesWhatTheBankWouldReject) {
  struct Case {
    const char* what;
    int control;
    std::string text;
    std::string message;
  } cases[] = {
      {"a wrong digit in a typed IBAN", D::kIbanDe, "DE89 3704 0044 0532 0130 01", "DE89 3704 0044 0532 0130 01"},
      {"an account of 11 digits", D::kKtonr, "12345678901", "Kontonummer fehlt oder ist fehlerhaft (max. 10-stellig)."},
      {"rhythm 3", D::kRhythm, "3", "Für Zahlungsrhythmus nur >0124< erlaubt"},
      {"a mandate signed tomorrow", D::kMandatdat, "03.03.2026", "Vordatieren nicht erlaubt."},
      {"an at sign in the holder", D::kKtoinh, "Anna@Müller", "Unerlaubtes Zeichen >@ (064)<"},
      {"no holder", D::kKtoinh, "", "Kontoinhaber fehlt."},
      {"an unknown bank code", D::kBlz, "99999999", "BLZ >99999999< nicht bekannt."},
  };
  D* dlg = open("1000001");
  ASSERT_NE(dlg, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    newGermanAccount(dlg, "37040044", "532013000");
    // A bank code and a typed IBAN are told when the clerk leaves the field already.
    if (c.control == D::kBlz || c.control == D::kIbanDe) w.ui.expectMessage(c.message);
    type(dlg, c.control, c.text);
    leaveTo(dlg, D::kAblage);
    save(dlg, [&] { w.ui.expectMessage(c.message); });
    EXPECT_NE(dlg->mode(), fw::kModeView);
    EXPECT_TRUE(rows("MITGBANK", "1000001").empty());
    command(dlg, fw::USR_CANCEL);
  }
}

TEST_F(BankData, AForeignAccountIsCheckedByItsCountrysRules) {
  D* dlg = open("1000001");
  ASSERT_NE(dlg, nullptr);
  command(dlg, fw::USR_EDIT);
  dlg->userSetCheck(D::kForeign, true);
  dlg->userClick(D::kForeign);
  deliver();
  // A French IBAN one character short is refused, the whole one is kept.
  type(dlg, D::kIbanForeign, "FR14 2004 1010 0505 0001 3M02 60");
  type(dlg, D::kBic, "PSSTFRPPPAR");
  save(dlg, [&] { w.ui.expectMessage("FR14"); });
  EXPECT_EQ(dlg->mode(), fw::kModeNew);
  type(dlg, D::kIbanForeign, "FR14 2004 1010 0505 0001 3M02 606");
  save(dlg);
  EXPECT_EQ(dlg->mode(), fw::kModeView);
  TableRow bank = row("MITGBANK", "1000001");
  EXPECT_EQ(bank["IBANNR"], "FR14 2004 1010 0505 0001 3M02 606");
  EXPECT_EQ(bank["BLZ"], "");
  EXPECT_EQ(bank["KTONR"], "");
  EXPECT_EQ(bank["BIC"], "PSSTFRPPPAR");
}

TEST_F(BankData, AChangeOfBankAndMandateLeavesTheOldDataForTheAmendment) {
  D* dlg = open("1000001");
  ASSERT_NE(dlg, nullptr);
  newGermanAccount(dlg, "37040044", "532013000");
  save(dlg);
  ASSERT_EQ(row("MITGBANK", "1000001")["IBANNR"], "DE89 3704 0044 0532 0130 00");

  // The member moves to the Bundesbank account and signs a new mandate 002.
  auto newIban = payments::groupedIbanOf("12345678", "10000000");
  ASSERT_TRUE(newIban.isOk());
  command(dlg, fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), fw::kModeEdit);
  type(dlg, D::kFolge, "002");
  // Typed IBAN at another bank: bank code and account are taken from it.
  w.ui.answer(fw::Answer::Yes, "passt nicht zu BLZ");
  type(dlg, D::kIbanDe, *newIban);
  leaveTo(dlg, D::kAblage);
  EXPECT_EQ(trim(dlg->getText(D::kBlz)), "10000000");
  EXPECT_EQ(trim(dlg->getText(D::kBic)), "MARKDEF1100");
  save(dlg, [&] {
    w.ui.expectMessage("IBAN-Nummer wird geändert!");
    w.ui.answer(fw::Answer::Yes, "Ist damit ein Bankwechsel verbunden?");
    w.ui.answer(fw::Answer::Yes, "Sollen die alten Daten gespeichert werden?");
    w.ui.expectMessage("Alte Bankdaten gespeichert.");
  });
  EXPECT_EQ(dlg->mode(), fw::kModeView);

  TableRow bank = row("MITGBANK", "1000001");
  EXPECT_EQ(bank["IBANNR"], *newIban);
  EXPECT_EQ(bank["MNDTFOLGE"], "002");
  EXPECT_EQ(bank["ALTKTODATE"], "20260302");
  auto old = rows("BANKOLD", "1000001");
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0]["MNDTFOLGE"], "001");
  EXPECT_EQ(old[0]["IBANNR"], "DE89 3704 0044 0532 0130 00");
  EXPECT_EQ(old[0]["BIC"], "COBADEFFXXX");
  EXPECT_EQ(old[0]["MNDTISOLD"], "T");
  EXPECT_EQ(old[0]["IBANISOLD"], "T");
  EXPECT_EQ(old[0]["ERLEDIGT"], "F");

  // What the SEPA writer makes of it.
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto bankold = session.env().open(w.table("BANKOLD"));
  ASSERT_TRUE(bankold.isOk());
  auto amendment = payments::OldBankData::amendmentFor(**bankold, bank["KEYBANKOLD"]);
  ASSERT_TRUE(amendment.isOk()) << amendment.status().message();
  EXPECT_EQ(amendment->indicator, payments::MandateAmendment::Indicator::True);
  EXPECT_EQ(amendment->originalMandateId.value_or(""), "1000001/001");
  EXPECT_TRUE(amendment->otherBank);

  // "Alte Bankdaten" shows the record; the clerk marks it reported to the bank.
  dlg->userClick(D::kOldData);
  deliver();
  auto* oldData = dialogNamed<payments::OldBankDataDialog>("BANKOLD_LS");
  ASSERT_NE(oldData, nullptr);
  EXPECT_EQ(trim(oldData->getText(payments::OldBankDataDialog::kIban)), "DE89 3704 0044 0532 0130 00");
  EXPECT_EQ(trim(oldData->getText(payments::OldBankDataDialog::kFolge)), "001");
  command(oldData, fw::USR_EDIT);
  oldData->userSetCheck(payments::OldBankDataDialog::kErledigt, true);
  save(oldData);
  EXPECT_EQ(rows("BANKOLD", "1000001")[0]["ERLEDIGT"], "T");
  EXPECT_EQ(row("MITGBANK", "1000001")["KEYBANKOLD"], bank["KEYBANKOLD"]);
}

TEST_F(BankData, OnlyTheBicChangedAndNoBankChangeKeepsNoOldData) {
  D* dlg = open("1000001");
  ASSERT_NE(dlg, nullptr);
  newGermanAccount(dlg, "37040044", "532013000");
  save(dlg);
  command(dlg, fw::USR_EDIT);
  type(dlg, D::kBic, "COBADEFF370");
  save(dlg, [&] { w.ui.answer(fw::Answer::No, "Ist damit ein Bankwechsel verbunden?"); });
  EXPECT_EQ(row("MITGBANK", "1000001")["BIC"], "COBADEFF370");
  EXPECT_TRUE(rows("BANKOLD", "1000001").empty());
}

TEST_F(BankData, DeletingTheRecordEndsTheMembersDirectDebitAndNoOneElses) {
  D* dlg = open("1000001");
  ASSERT_NE(dlg, nullptr);
  newGermanAccount(dlg, "37040044", "532013000");
  save(dlg);
  dlg->followMember("1000002");
  deliver();
  command(dlg, fw::USR_NEW);
  type(dlg, D::kBlz, "37040044");
  type(dlg, D::kKtonr, "532013000");
  leaveTo(dlg, D::kRhythm);
  save(dlg);
  ASSERT_EQ(row("MITGLIED", "1000002")["LASTS"], "T");

  // The first member's record is shown again and deleted.
  dlg->followMember("1000001");
  deliver();
  ASSERT_EQ(trim(dlg->getText(D::kMitgnr)), "1000001");
  w.ui.answer(fw::Answer::Yes, "löschen");
  command(dlg, fw::USR_DEL);
  EXPECT_TRUE(rows("MITGBANK", "1000001").empty());
  EXPECT_EQ(row("MITGLIED", "1000001")["LASTS"], "F");
  EXPECT_EQ(row("MITGLIED", "1000002")["LASTS"], "T");
}

TEST_F(BankData, ABankCodeMarkedForDeletionOffersItsSuccessor) {
  D* dlg = open("1000001");
  ASSERT_NE(dlg, nullptr);
  command(dlg, fw::USR_EDIT);
  w.ui.answer(fw::Answer::Yes, "BLZ zur Löschung vorgemerkt!\r\nNeue BLZ ist: 37060193, verwenden?");
  type(dlg, D::kKtonr, "1234567");
  type(dlg, D::kBlz, "10060198");
  leaveTo(dlg, D::kRhythm);
  EXPECT_EQ(trim(dlg->getText(D::kBlz)), "37060193");
  EXPECT_EQ(trim(dlg->getText(D::kBic)), "GENODED1PAX");  // the successor's own BIC
  save(dlg);
  EXPECT_EQ(row("MITGBANK", "1000001")["BLZ"], "37060193");
}

TEST_F(BankData, TheBankIsChosenFromTheDirectoryOfTheMembersTown) {
  D* dlg = open("1000002");
  ASSERT_NE(dlg, nullptr);
  command(dlg, fw::USR_EDIT);
  type(dlg, D::kKtonr, "532013000");
  dlg->userClick(D::kBlzTable);
  deliver();
  auto* view = dialogNamed<fw::TableViewDialog>("DBVIEW_S");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->typeNumber(), 27);
  // The clerk picks the Commerzbank in Köln.
  auto all = readTable(w.table("ZEVBLZ"));
  int64_t commerz = 0;
  for (size_t i = 0; i < all.size() && !commerz; ++i)
    if (all[i]["BLZ"] == "37040044" && all[i]["MERKMAL"] != "2") commerz = static_cast<int64_t>(i) + 1;
  ASSERT_GT(commerz, 0);
  w.app().postMessage(view->hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, fw::EditDialog::gotoParam(commerz));
  deliver();
  view->userClick(fw::IDOK);
  deliver();
  EXPECT_EQ(trim(dlg->getText(D::kBlz)), "37040044");
  EXPECT_EQ(trim(dlg->getText(D::kBic)), "COBADEFFXXX");
  EXPECT_EQ(trim(dlg->getText(D::kIbanDe)), "DE89 3704 0044 0532 0130 00");
  command(dlg, fw::USR_CANCEL);
}

}  // namespace
}  // namespace zev::test
