#include "app/PasswordPrompt.h"

#include "app/MainWindow.h"
#include "app/PasswordStore.h"

namespace zev::app {

PasswordPrompt::PasswordPrompt(fw::Application& app, std::string cTemplate, int nKind, std::string cTitle, fw::Dialog* parent)
    : Dialog(app, std::move(cTemplate), parent), kind_(nKind < 1 || nKind > 3 ? 3 : nKind), title_(std::move(cTitle)) {
  lDisableParent = parent != nullptr;
  setCaptionText(title_.empty() && dialogName() == "PASSWORTDLG" ? "Anmeldung ZevWin" : title_);
}

MainWindow& PasswordPrompt::shell() { return static_cast<MainWindow&>(app()); }

std::string PasswordPrompt::promptText(int kind) {
  switch (kind) {
    case 1: return "Bitte Geschäftsführerpasswort eingeben";
    case 2: return "Bitte Kassiererpasswort eingeben";
    default: return "\r\nDie Mitgliederverwaltung für Vereine. ";
  }
}

void PasswordPrompt::declare(fw::DialogLayout& d) {
  if (dialogName() == "PASSWORTDLG") d.row().text(kText, "", 40);
  else d.row().text(kText, "", 36);
  d.row().edit(kPassword, "Passwort", 16, 15);
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void PasswordPrompt::onInitDialog() {
  Dialog::onInitDialog();
  setText(kText, promptText(kind_));
  setFocus(kPassword);
  shell().enableMainWindow(false);
}

void PasswordPrompt::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    check();
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void PasswordPrompt::check() {
  MainWindow& app = shell();
  if (int left = app.passwordPauseLeft(); left > 0) {
    app.notice().init("Zu viele falsche Eingaben. Bitte warten Sie noch " + std::to_string(left) +
                        (left == 1 ? " Sekunde." : " Sekunden."),
                    hwnd(), kPassword, 5);
    return;
  }
  PasswordStore store(app.data(), app.codec(), app.NCODIERT);
  auto stored = store.storedForPrompt(app.data().cVnr, app.cMitgnr, kind_);
  if (!stored) {
    app.notice().init("Kann Datensatz in ZEVSTAM2 nicht finden.", hwnd(), kPassword);
    return;
  }
  if (store.matches(*stored, getText(kPassword))) {
    app.noteRightPassword();
    finish(true);
    return;
  }
  app.noteWrongPassword();
  setText(kPassword, "");
  app.notice().init("Das von Ihnen eingegebene Passwort ist falsch!\r\nBitte geben Sie das richtige Passwort ein.",
                  hwnd(), kPassword);
  setFocus(kPassword);
}

void PasswordPrompt::finish(bool accepted) {
  lOK = accepted;
  lGo = true;
  outcome_->ok = accepted;
  outcome_->go = true;
  if (accepted) ok();
  else Dialog::onCloseRequest();
}

void PasswordPrompt::onCloseRequest() {
  if (lGo) return Dialog::onCloseRequest();
  finish(false);
}

void PasswordPrompt::onDestroy() {
  lGo = true;
  outcome_->go = true;
  shell().enableMainWindow(true);
}

}  // namespace zev::app
