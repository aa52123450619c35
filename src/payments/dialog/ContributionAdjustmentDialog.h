// Window UPDATE_BEITRAG (template DIALOG_BTRG_UPDATE), "Beitragsanpassung",
// menu 517: raises the dues of every member of one class by a fixed amount
// as a bulk run with progress bar and stop button. A run stopped with
// "Abbrechen" (or broken off) is started again with the same class and
// booking date and raises only the members not yet raised. A member whose
// record another workstation holds is named, and the clerk decides whether
// the run goes on.
#pragma once

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "payments/ContributionAdjustment.h"
#include "payments/dialog/RunControls.h"

namespace zev::payments {

class ContributionAdjustmentDialog : public fw::Dialog {
 public:
  enum Id {
    kKlasse = 110, kBetrag = 111, kDatum = 112, kText = 113, kOhneAusgetretene = 114, kLookup = 115,
    kStart = 120, kStop = 121, kClose = 1, kProgress = 102, kProgressText = 103,
  };

  explicit ContributionAdjustmentDialog(fw::Application& app);

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

  bool running() const { return run_.running(); }
  // The result of the last run.
  const AdjustmentResult& lastResult() const { return last_; }

 private:
  AdjustmentRequest request();
  void start();

  app::MainWindow& zev_;
  RunControls run_;
  AdjustmentResult last_;
};

}  // namespace zev::payments
