// Window EMAILKONTO, the dialog "Parameter für Emailversand" (template
// "EMAIL_PARAMETER"): a sender account's address, server, login, password
// and test recipient. The password is masked as it is typed and stored
// enciphered with the installation's key; left empty it stays as stored.
#pragma once

#include <functional>
#include <string>

#include "app/PasswordFields.h"
#include "framework/Dialog.h"

namespace zev::letters {

class MailAccountDialog : public fw::Dialog, public app::PasswordFields {
 public:
  static constexpr int kAbsender = 1101, kServer = 1102, kBenutzer = 1103, kPasswort = 1104, kTestEmpfaenger = 1105;

  // `sender`: the account to change; empty for a new one.
  MailAccountDialog(fw::Application& app, fw::Dialog* opener, std::string sender);

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  std::vector<int> passwordControls() const override { return {kPasswort}; }

  // Called with the sender address after a successful save.
  std::function<void(const std::string&)> onSaved;

 private:
  bool save();
  std::string sender_;
};

}  // namespace zev::letters
