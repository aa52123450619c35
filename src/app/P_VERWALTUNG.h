// The password administration (command 505, slot 3, "PASSWORTVERWALTUNG"):
// one of the three passwords is changed for every mandant of the
// association at once, after the old one was given.
#pragma once

#include "app/PasswordFields.h"
#include "framework/QD_WDIALOG.h"

namespace zev::app {

class P_VERWALTUNG : public fw::QD_WDIALOG, public PasswordFields {
 public:
  static constexpr int kKind = 101, kOld = 102, kNew = 103, kConfirm = 104, kSave = 106;

  explicit P_VERWALTUNG(fw::QD_APP& app);
  void Declare(fw::DialogLayout& d) override;
  void OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  std::vector<int> PasswordControls() const override { return {kOld, kNew, kConfirm}; }

 private:
  void save();
  void tell(const std::string& text, int focus);
};

}  // namespace zev::app
