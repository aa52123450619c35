#include "app/P_VERWALTUNG.h"

#include "app/PasswordStore.h"
#include "app/ZEVWAPP.h"

namespace zev::app {

P_VERWALTUNG::P_VERWALTUNG(fw::QD_APP& app) : QD_WDIALOG(app, "PASSWORTVERWALTUNG") {
  SetCaptionText("Passwortverwaltung");
}

void P_VERWALTUNG::Declare(fw::DialogLayout& d) {
  d.row().combo(kKind, "Passwortart", 20, {"Geschäftsleitung", "Buchhaltung", "Anwendung"});
  d.row().edit(kOld, "Altes Passwort", 16, 15);
  d.row().edit(kNew, "Neues Passwort", 16, 15);
  d.row().edit(kConfirm, "Bestätigung", 16, 15);
  d.buttons().button(kSave, "&Speichern", true).button(fw::IDCANCEL, "&Beenden");
}

void P_VERWALTUNG::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  SetCurSel(kKind, 0);
  SetFocus(kOld);
}

void P_VERWALTUNG::OnCommand(int id, int notifyCode) {
  if (id == kSave && notifyCode == fw::BN_CLICKED) {
    save();
    return;
  }
  QD_WDIALOG::OnCommand(id, notifyCode);
}

void P_VERWALTUNG::tell(const std::string& text, int focus) { app().oMSG().Init(text, hwnd(), focus); }

void P_VERWALTUNG::save() {
  auto& shell = static_cast<ZEVWAPP&>(app());
  int kind = CurSel(kKind) + 1;
  if (kind < 1 || kind > 3) {
    tell("Speichern ist nicht möglich, bitte wählen Sie eine Passwortart aus.", kKind);
    return;
  }
  PasswordStore store(shell.Data(), shell.Codec(), shell.NCODIERT);
  auto stored = store.StoredForAssociation(shell.Data().cVnr, kind);
  if (!stored) {
    tell("Kann Datensatz in ZEVSTAM2 nicht finden.", kKind);
    return;
  }
  if (!store.OldPasswordMatches(*stored, GetText(kOld))) {
    tell("Altes Passwort ist falsch!", kOld);
    return;
  }
  if (GetText(kNew) != GetText(kConfirm)) {
    tell("Neues und bestätigtes Passwort sind unterschiedlich!", kNew);
    return;
  }
  Status s = store.ChangeForAssociation(shell.Data().cVnr, kind, GetText(kNew));
  if (!s.isOk()) {
    tell(s.code() == StatusCode::Locked ? std::string("Kann Datensatz in ZEVSTAM2.DBF nicht sperren.") : s.message(),
         kOld);
    return;
  }
  for (int id : {kOld, kNew, kConfirm}) SetText(id, "");
  tell("Das Passwort wurde geändert.", kOld);
}

}  // namespace zev::app
