// Window BANKOLD_LS (template BANKOLD_M13), "Alte Bankdaten": the old bank
// data of one member (BANKOLD, or BNKOLD02 for the second collection
// account) — what the account and mandate were before a change, with the
// flags of what changed since and whether the bank has been told
// ("verarbeitet"). Page 1000 holds one record, 2000 the member's records.
// Saving points the bank record at the record (KEYBANKOLD, ALTKTODATE);
// deleting it clears that link.
#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "payments/SepaMandate.h"

namespace zev::payments {

class OldBankDataDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageList = 2000, kList = 2001,
    kDatum = 121, kErledigt = 134, kGlid = 122, kGlidIsOld = 135, kMitgnr = 123, kFolge = 125, kMndtIsOld = 136,
    kInhaber = 144, kKtonr = 126, kBlz = 127, kBank = 128, kIban = 129, kIbanIsOld = 137, kBic = 130,
    kBicIsOld = 138, kMandatdat = 131, kAblage = 133, kStatus = 140, kRhythm = 141, kBemerkung = 146,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  // The old data of the member whose bank record `bankRecord` of `tables.bank` is.
  OldBankDataDialog(fw::Application& app, fw::Dialog* opener, MandateTables tables, std::string mitgnr,
                    int64_t bankRecord, std::string glid);
  ~OldBankDataDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

 private:
  std::string keyShown();
  Status linkBankRecord(const std::string& key, Date date);
  void proposeFromBankRecord();

  app::MainWindow& zev_;
  MandateTables tables_;
  std::string mitgnr_, glid_;
  int64_t bankRecord_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr old_, bank_;
  std::string deletedKey_;
};

}  // namespace zev::payments
