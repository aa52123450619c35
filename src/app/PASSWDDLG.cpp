#include "app/PASSWDDLG.h"

#include "app/PasswordStore.h"
#include "app/ZEVWAPP.h"

namespace zev::app {

PASSWDDLG::PASSWDDLG(fw::QD_APP& app, std::string cTemplate, int nKind, std::string cTitle, fw::QD_WDIALOG* parent)
    : QD_WDIALOG(app, std::move(cTemplate), parent), kind_(nKind < 1 || nKind > 3 ? 3 : nKind), title_(std::move(cTitle)) {
  lDisableParent = parent != nullptr;
  SetCaptionText(title_.empty() && cDlgName() == "PASSWORTDLG" ? "Anmeldung ZevWin" : title_);
}

ZEVWAPP& PASSWDDLG::shell() { return static_cast<ZEVWAPP&>(app()); }

std::string PASSWDDLG::PromptText(int kind) {
  switch (kind) {
    case 1: return "Bitte Geschäftsführerpasswort eingeben";
    case 2: return "Bitte Kassiererpasswort eingeben";
    default: return "\r\nDie Mitgliederverwaltung für Vereine. ";
  }
}

void PASSWDDLG::Declare(fw::DialogLayout& d) {
  if (cDlgName() == "PASSWORTDLG") d.row().text(kText, "", 40);
  else d.row().text(kText, "", 36);
  d.row().edit(kPassword, "Passwort", 16, 15);
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void PASSWDDLG::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  SetText(kText, PromptText(kind_));
  SetFocus(kPassword);
  shell().EnableMainWindow(false);
}

void PASSWDDLG::OnCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    check();
    return;
  }
  QD_WDIALOG::OnCommand(id, notifyCode);
}

void PASSWDDLG::check() {
  ZEVWAPP& app = shell();
  if (int left = app.PasswordPauseLeft(); left > 0) {
    app.oMSG().Init("Zu viele falsche Eingaben. Bitte warten Sie noch " + std::to_string(left) +
                        (left == 1 ? " Sekunde." : " Sekunden."),
                    hwnd(), kPassword, 5);
    return;
  }
  PasswordStore store(app.Data(), app.Codec(), app.NCODIERT);
  auto stored = store.StoredForPrompt(app.Data().cVnr, app.cMitgnr, kind_);
  if (!stored) {
    app.oMSG().Init("Kann Datensatz in ZEVSTAM2 nicht finden.", hwnd(), kPassword);
    return;
  }
  if (store.Matches(*stored, GetText(kPassword))) {
    app.NoteRightPassword();
    finish(true);
    return;
  }
  app.NoteWrongPassword();
  SetText(kPassword, "");
  app.oMSG().Init("Das von Ihnen eingegebene Passwort ist falsch!\r\nBitte geben Sie das richtige Passwort ein.",
                  hwnd(), kPassword);
  SetFocus(kPassword);
}

void PASSWDDLG::finish(bool ok) {
  lOK = ok;
  lGo = true;
  outcome_->ok = ok;
  outcome_->go = true;
  if (ok) Ok();
  else QD_WDIALOG::OnCloseRequest();
}

void PASSWDDLG::OnCloseRequest() {
  if (lGo) return QD_WDIALOG::OnCloseRequest();
  finish(false);
}

void PASSWDDLG::OnDestroy() {
  lGo = true;
  outcome_->go = true;
  shell().EnableMainWindow(true);
}

}  // namespace zev::app
