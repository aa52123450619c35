#include "app/PasswordAdministrationDialog.h"

#include "app/HeldTable.h"
#include "app/MainWindow.h"
#include "app/PasswordStore.h"
#include "base/StringUtil.h"
#include "common/UserPasswords.h"

namespace zev::app {

PasswordAdministrationDialog::PasswordAdministrationDialog(fw::Application& app) : Dialog(app, "PASSWORTVERWALTUNG") {
  setCaptionText("Passwortverwaltung");
}

void PasswordAdministrationDialog::declare(fw::DialogLayout& d) {
  d.row().combo(kKind, "Passwortart", 20, {"Geschäftsleitung", "Buchhaltung", "Anwendung", "Eigenes Benutzerpasswort"});
  d.row().edit(kOld, "Altes Passwort", 16, 15);
  d.row().edit(kNew, "Neues Passwort", 16, 15);
  d.row().edit(kConfirm, "Bestätigung", 16, 15);
  d.buttons().button(kSave, "&Speichern", true).button(fw::IDCANCEL, "&Beenden");
}

void PasswordAdministrationDialog::onInitDialog() {
  Dialog::onInitDialog();
  setCurSel(kKind, 0);
  setFocus(kOld);
}

void PasswordAdministrationDialog::onCommand(int id, int notifyCode) {
  if (id == kSave && notifyCode == fw::BN_CLICKED) {
    save();
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void PasswordAdministrationDialog::tell(const std::string& text, int focus) { app().notice().init(text, hwnd(), focus); }

void PasswordAdministrationDialog::save() {
  auto& shell = static_cast<MainWindow&>(app());
  int kind = curSel(kKind) + 1;
  if (kind == kOwnPassword) return saveOwnPassword();
  if (kind < 1 || kind > 3) {
    tell("Speichern ist nicht möglich, bitte wählen Sie eine Passwortart aus.", kKind);
    return;
  }
  PasswordStore store(shell.data(), shell.codec(), shell.NCODIERT);
  auto stored = store.storedForAssociation(shell.data().cVnr, kind);
  if (!stored) {
    tell("Kann Datensatz in ZEVSTAM2 nicht finden.", kKind);
    return;
  }
  if (!store.oldPasswordMatches(*stored, getText(kOld))) {
    tell("Altes Passwort ist falsch!", kOld);
    return;
  }
  if (getText(kNew) != getText(kConfirm)) {
    tell("Neues und bestätigtes Passwort sind unterschiedlich!", kNew);
    return;
  }
  Status s = store.changeForAssociation(shell.data().cVnr, kind, getText(kNew));
  if (!s.isOk()) {
    tell(s.code() == StatusCode::Locked ? std::string("Kann Datensatz in ZEVSTAM2.DBF nicht sperren.") : s.message(),
         kOld);
    return;
  }
  for (int id : {kOld, kNew, kConfirm}) setText(id, "");
  tell("Das Passwort wurde geändert.", kOld);
}

void PasswordAdministrationDialog::saveOwnPassword() {
  auto& shell = static_cast<MainWindow&>(app());
  const std::string& user = shell.data().cUserid;
  HeldTable rechte(shell.data().session(), shell.data().cRECHTE);
  if (!rechte.ok()) {
    tell("RECHTE.DBF kann nicht geöffnet werden.", kKind);
    return;
  }
  auto stored = common::UserPasswords::storedFor(*rechte.area(), user);
  if (!stored) {
    tell(stored.status().message(), kKind);
    return;
  }
  if (!stored->empty() && !common::PasswordCodec::verifyHash(*stored, getText(kOld))) {
    tell("Altes Passwort ist falsch!", kOld);
    return;
  }
  const std::string typed = getText(kNew);
  if (typed != getText(kConfirm)) {
    tell("Neues und bestätigtes Passwort sind unterschiedlich!", kNew);
    return;
  }
  Status s = common::UserPasswords::change(*rechte.area(), user, typed, shell.codec(), shell.platform().today());
  if (!s.isOk()) {
    tell(s.message(), kOld);
    return;
  }
  for (int id : {kOld, kNew, kConfirm}) setText(id, "");
  tell("Das Passwort des Benutzers >" + user + "< wurde " + (trim(typed).empty() ? "gelöscht." : "geändert."), kOld);
}

}  // namespace zev::app
