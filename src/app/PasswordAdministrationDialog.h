// Window P_VERWALTUNG, the password administration (command 505, slot 3, "PASSWORTVERWALTUNG"):
// one of the three passwords is changed for every mandant of the
// association at once, after the old one was given; or the running user's
// own password (RECHTE), with which the user may be chosen by ZEV_USER.
#pragma once

#include "app/PasswordFields.h"
#include "framework/Dialog.h"

namespace zev::app {

class PasswordAdministrationDialog : public fw::Dialog, public PasswordFields {
 public:
  static constexpr int kKind = 101, kOld = 102, kNew = 103, kConfirm = 104, kSave = 106;
  static constexpr int kOwnPassword = 4;  // the fourth entry of the kind list

  explicit PasswordAdministrationDialog(fw::Application& app);
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  std::vector<int> passwordControls() const override { return {kOld, kNew, kConfirm}; }

 private:
  void save();
  void saveOwnPassword();
  void tell(const std::string& text, int focus);
};

}  // namespace zev::app
