// Window DIALOG_13, "Kontodaten Lastschrift": the bank record (MITGBANK, or
// MKTOLS02 when the collection account keeps separate accounts) of the
// member shown in the member dialog, with its SEPA mandate. Page 1000
// "Kontodaten" holds the account and mandate, page 2000 "Übersicht" the
// list of all bank records; the search line 201/202 seeks by member number
// or account holder.
//
// Saving runs the checks of BankDataCheck (typed IBANs are checked before
// anything is formed from them); a changed mandate reference, IBAN or bank
// keeps the old bank data (BANKOLD/BNKOLD02) when the clerk agrees, so that
// the next SEPA file reports the amendment; the member record then gets
// its direct-debit flag and instalment. The mandate's lapse (36 months
// without a debit) is shown under the mandate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "payments/BankDataCheck.h"
#include "payments/SepaMandate.h"

namespace zev::payments {

class BankDataDialog : public fw::TabDialog {
 public:
  enum Id {
    kSearch = 201, kOrder = 202,
    kPageData = 1000, kPageList = 2000, kList = 2001,
    kMitgnr = 1061, kFolge = 1079, kSperre = 1081, kKtoinh = 1062, kOwnTable = 1015, kDirectory = 1016,
    kKennung = 1066, kBlzTable = 1070, kBlz = 1065, kForeign = 1090, kBank = 1064, kKtonr = 1063,
    kIbanDe = 1072, kIbanForeign = 1077, kBic = 1073, kRhythm = 1069, kRhythmText = 1008, kMandatdat = 1074,
    kLsdatum = 1067, kSeqtype = 1075, kLsrate = 1071, kAblage = 1078, kAblagePick = 1085, kStamp = 1030, kName = 1011,
    kLapse = 1012, kOldData = 103,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  // For the member `mitgnr` (the member dialog's current member); nrInkasso
  // is the collection account whose tables are edited ("01" the dues).
  BankDataDialog(fw::Application& app, std::string mitgnr, std::string nrInkasso = "01");
  ~BankDataDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onFocusChange(int fromId, int toId) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  // Shows the bank record of another member (the member dialog moved on).
  void followMember(const std::string& mitgnr);
  fw::NetTableSource& bank() { return *bank_; }
  const MandateTables& tables() const { return tables_; }

 private:
  xbase::WorkArea* area() const { return bank_->area(); }
  std::string field(const char* name) const;
  BankEntry entries();
  void show(const BankEntry& e);
  void setForeign(bool foreign, bool clear);
  bool foreign() const;
  int ibanControl() const { return foreign() ? kIbanForeign : kIbanDe; }
  // The bank code typed: name and BIC from the directory (successor question).
  void lookupBank();
  // A German IBAN typed: checked, bank code and account taken from it.
  void ibanTyped();
  void fromOwnTable();
  // The general bank-code directory (view 27) on the member's town.
  void openDirectory();
  void storeSequenceState();
  void pickMandateDocument();
  void proposeNew();
  bool checkBeforeSave();
  void keepOldData();
  // LASTS and the instalment of the member of the record shown, or of the
  // member whose record was deleted.
  Status updateMember(const std::string& deletedMember = {});
  void tidyOldLink();
  std::string memberName(const std::string& mitgnr);
  std::string lapseText();
  int controlOf(BankDataCheck::Field f) const;
  void post(int code);

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::string nrInkasso_;
  MandateTables tables_;
  std::string glid_, mndtZusatz_ = "001";
  std::unique_ptr<fw::NetTableSource> bank_;
  data::SharedTable::Ptr bankTable_, oldTable_, zevblz_, blztab_, sepa_, journal_, rechtsch_;
  // State of an edit: the record as it was, and the clerk's answers.
  std::optional<BankSnapshot> before_;
  std::optional<MandateChange> keep_;
  bool saving_ = false;
  std::string deletedMember_;
};

}  // namespace zev::payments
