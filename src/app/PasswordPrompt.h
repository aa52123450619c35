// Window PASSWDDLG, the password prompt: kind 1 (management), 2 (treasurer) or 3 (login at
// start), checked against the association's row in ZEVSTAM2. The caller
// keeps it in slot 2 and waits until lGo; lOK tells whether it was accepted.
// After three wrong entries in a row the next try is taken only after a
// pause, so that passwords cannot be tried out quickly.
#pragma once

#include <memory>
#include <string>

#include "app/PasswordFields.h"
#include "framework/Dialog.h"

namespace zev::app {

class MainWindow;

class PasswordPrompt : public fw::Dialog, public PasswordFields {
 public:
  static constexpr int kPassword = 102;
  static constexpr int kText = 106;

  // cTemplate "PASSWDLG1" (the small prompt) or "PASSWORTDLG" (the login).
  PasswordPrompt(fw::Application& app, std::string cTemplate, int nKind, std::string cTitle, fw::Dialog* parent = nullptr);

  static std::string promptText(int kind);

  bool lGo = false;
  bool lOK = false;
  int kind() const { return kind_; }
  // The outcome, readable after the window has gone.
  struct Outcome {
    bool go = false;
    bool ok = false;
  };
  std::shared_ptr<const Outcome> outcome() const { return outcome_; }

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;
  void onDestroy() override;
  std::vector<int> passwordControls() const override { return {kPassword}; }

 private:
  MainWindow& shell();
  void check();
  void finish(bool accepted);

  int kind_;
  std::string title_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

}  // namespace zev::app
