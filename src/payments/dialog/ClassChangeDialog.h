// Window BEITRAGSKLASSE (template BKLASSE_M11), "Beitragsklasse": the change
// of one member's dues class during the year, opened from the member dialog
// (command 104). 1012 names the old class, 1020 takes the new one, 1021 the
// date from which the new dues are valid. OK runs the checks and questions
// of DuesClassChange and applies the change; the member dialog is disabled
// while it is open and shows the member again afterwards.
#pragma once

#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "framework/Dialog.h"

namespace zev::payments {

class ClassChangeDialog : public fw::Dialog {
 public:
  enum Id { kOldText = 1012, kNewClass = 1020, kDate = 1021 };

  // For the member record `record` of MITGLIED (the member dialog's).
  ClassChangeDialog(fw::Application& app, fw::Dialog* opener, int64_t record);

  // Called after the dialog closed; true when the member record changed.
  std::function<void(bool changed)> onClosed;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

 private:
  void ok();
  void finish(bool changed);

  app::MainWindow& zev_;
  int64_t record_;
  std::string oldClass_;
  bool done_ = false;
};

}  // namespace zev::payments
