#include "letters/dialog/MailAccountDialog.h"

#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DialogLayout.h"
#include "framework/ProgramShell.h"
#include "letters/mailing/MailAccountStore.h"
#include "mail/AccountPasswordKey.h"

namespace zev::letters {

MailAccountDialog::MailAccountDialog(fw::Application& app, fw::Dialog* opener, std::string sender)
    : Dialog(app, "EMAIL_PARAMETER"), sender_(std::move(sender)) {
  (void)opener;
  setCaptionText("Parameter für Emailversand");
}

void MailAccountDialog::declare(fw::DialogLayout& d) {
  d.row().edit(kAbsender, "Absender - Emailadresse", 50, 80);
  d.row().edit(kServer, "Servername", 40, 40);
  d.row().edit(kBenutzer, "Benutzername - Konto", 50, 80);
  d.row().edit(kPasswort, "Passwort", 20, static_cast<int>(mailing::MailAccountStore::kMaxPasswordChars));
  d.row().edit(kTestEmpfaenger, "Testempfänger", 50, 80);
  d.buttons().button(fw::IDOK, "&Speichern", true).button(fw::IDCANCEL, "Ab&brechen");
}

void MailAccountDialog::onInitDialog() {
  Dialog::onInitDialog();
  if (sender_.empty()) return;
  auto& shell = dynamic_cast<fw::ProgramShell&>(app());
  data::AppData& data = shell.data();
  auto adremail = data::SharedTable::open(data.session(), std::string(data.DPFAD) + "ADREMAIL");
  if (!adremail || !adremail->lOK || !adremail->area()) return;
  auto a = mailing::MailAccountStore(*adremail).read(sender_);
  adremail->release();
  if (!a || !*a) return;
  setText(kAbsender, (*a)->sender);
  setText(kServer, (*a)->server);
  setText(kBenutzer, (*a)->userName);
  setText(kTestEmpfaenger, (*a)->testRecipient);
}

bool MailAccountDialog::save() {
  auto& shell = dynamic_cast<fw::ProgramShell&>(app());
  data::AppData& data = shell.data();
  auto key = mail::AccountPasswordKey::openOrCreate(data.platform(), data.DPFAD);
  if (!key) {
    ui().error("Fehler", key.status().message());
    return false;
  }
  mailing::MailAccount a;
  a.sender = std::string(trim(getText(kAbsender)));
  a.server = std::string(trim(getText(kServer)));
  a.userName = std::string(trim(getText(kBenutzer)));
  a.testRecipient = std::string(trim(getText(kTestEmpfaenger)));
  const std::string typed = getText(kPasswort);
  std::optional<std::string> password;
  if (!typed.empty()) password = typed;
  auto adremail = data::SharedTable::open(data.session(), std::string(data.DPFAD) + "ADREMAIL");
  if (!adremail || !adremail->lOK || !adremail->area()) return false;
  Status s = mailing::MailAccountStore(*adremail).saveAccount(a, password, *key);
  adremail->release();
  if (!s.isOk()) {
    if (s.code() != StatusCode::Locked) ui().info("Hinweis", s.message());
    return false;
  }
  if (onSaved) onSaved(a.sender);
  return true;
}

void MailAccountDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    if (save()) destroy();
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

}  // namespace zev::letters
