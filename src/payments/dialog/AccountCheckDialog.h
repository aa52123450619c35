// Window BLZ_PRUEFEN (template CHECK_BLZ), "Überprüfen von Kontodaten",
// menu 511: the account check run over the bank records with its result
// list (BLZCHECK, used by one workstation at a time), the BIC update from
// the directory, and the loading of a new Bundesbank bank-code file into
// ZEVBLZ ("Neue BLZ"). The runs show their progress and stop after the
// current record when "Abbrechen" is clicked.
#pragma once

#include "payments/dialog/RegisterPaymentDialogs.h"

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "payments/AccountCheckRun.h"
#include "payments/BankCodeTable.h"

namespace zev::payments {

class AccountCheckDialog : public fw::Dialog {
 public:
  enum Id {
    kResult = 105, kStart = 120, kNewDirectory = 125, kBic = 130, kStop = 151, kProgress = 102, kClose = 2,
    kCount = 121,
  };

  explicit AccountCheckDialog(fw::Application& app, ReportSetup reportSetup = {});

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;
  void onDestroy() override;

  const AccountCheckResult& lastCheck() const { return check_; }
  const BankCodeLoad& lastLoad() const { return load_; }

 private:
  ReportSetup reportSetup_;  // adjusts the settings of its report runs
  void startCheck();
  void updateBics();
  void loadDirectory();
  void running(bool on);
  void progress(uint64_t done, uint64_t total);
  bool openTables();
  void releaseTables();

  app::MainWindow& zev_;
  data::SharedTable::Ptr blzcheck_, zevblz_, bank_;
  bool running_ = false, stop_ = false;
  AccountCheckResult check_;
  BankCodeLoad load_;
};

}  // namespace zev::payments
