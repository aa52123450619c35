#include "letters/mailing/MailAccountStore.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::mailing {
namespace {

std::string field(const xbase::WorkArea& a, std::string_view name) {
  auto r = a.getText(name);
  return r.isOk() ? std::string(trimRight(*r)) : std::string();
}

}  // namespace

Result<bool> MailAccountStore::seek(std::string_view sender) {
  xbase::WorkArea& a = *table_.area();
  ZEV_RETURN_IF_ERROR(a.setOrder(""));
  const std::string wanted = toLowerAscii(trim(sender));
  for (Status s = a.goTop(); !a.eof(); s = a.skip()) {
    ZEV_RETURN_IF_ERROR(s);
    if (!a.isDeleted() && toLowerAscii(trim(field(a, "ABSENDER"))) == wanted) return true;
  }
  return false;
}

Result<std::vector<std::string>> MailAccountStore::senders() {
  std::vector<std::string> out;
  xbase::WorkArea& a = *table_.area();
  ZEV_RETURN_IF_ERROR(a.setOrder("IABSADRE"));
  for (Status s = a.goTop(); !a.eof(); s = a.skip()) {
    ZEV_RETURN_IF_ERROR(s);
    std::string sender(trim(field(a, "ABSENDER")));
    if (!a.isDeleted() && !sender.empty()) out.push_back(sender);
  }
  return out;
}

Result<std::optional<MailAccount>> MailAccountStore::read(std::string_view sender) {
  auto found = seek(sender);
  if (!found) return found.status();
  if (!*found) return std::optional<MailAccount>();
  const xbase::WorkArea& a = *table_.area();
  MailAccount m;
  m.sender = std::string(trim(field(a, "ABSENDER")));
  m.server = std::string(trim(field(a, "MAILSERVER")));
  m.userName = std::string(trim(field(a, "USERNAME")));
  m.storedPassword = std::string(trim(field(a, "USERPW")));
  m.testRecipient = std::string(trim(field(a, "TESTEMPF")));
  m.recipients = field(a, "EMPFAENGER");
  m.text = field(a, "MAILTEXT");
  m.attachments = field(a, "ANHANG");
  m.subject = field(a, "BETREFF");
  m.textBlock = std::string(trim(field(a, "TEXTKENNZ")));
  m.historyId = std::string(trim(field(a, "HISTORIEID")));
  m.remark = field(a, "BEMERKUNG");
  auto d = a.getDate("SENDEDAT");
  if (d.isOk()) m.sentOn = *d;
  m.clerk = std::string(trim(field(a, "SACHB")));
  return std::optional<MailAccount>(std::move(m));
}

Status MailAccountStore::saveAccount(const MailAccount& account, const std::optional<std::string>& newPassword,
                                     const mail::AccountPasswordKey& key) {
  if (trim(account.sender).empty() || account.sender.find('@') == std::string::npos)
    return Status::invalid("Bitte eine gültige Absender-Emailadresse eingeben.");
  std::optional<std::string> stored;
  if (newPassword) {
    if (newPassword->size() > kMaxPasswordChars)
      return Status::invalid("Das Passwort darf höchstens 20 Zeichen lang sein.");
    auto enc = key.encrypt(*newPassword);
    if (!enc) return enc.status();
    stored = *enc;
  }
  auto write = [&](xbase::WorkArea& a) -> Status {
    ZEV_RETURN_IF_ERROR(a.putText("ABSENDER", trim(account.sender)));
    ZEV_RETURN_IF_ERROR(a.putText("MAILSERVER", trim(account.server)));
    ZEV_RETURN_IF_ERROR(a.putText("USERNAME", trim(account.userName)));
    ZEV_RETURN_IF_ERROR(a.putText("TESTEMPF", trim(account.testRecipient)));
    if (stored) ZEV_RETURN_IF_ERROR(a.putText("USERPW", *stored));
    return Status::ok();
  };
  auto found = seek(account.sender);
  if (!found) return found.status();
  if (*found) {
    if (!table_.changeCurrent("ADREMAIL", write)) return Status::locked("ADREMAIL-Datensatz bereits gesperrt. ");
    return Status::ok();
  }
  if (!table_.appendRecord(write)) return Status::ioError("Kann Datensatz nicht an ADREMAIL.DBF anhängen.");
  return Status::ok();
}

Status MailAccountStore::saveMessage(const MailAccount& m, Date today, std::string_view clerk) {
  auto found = seek(m.sender);
  if (!found) return found.status();
  if (trim(m.sender).empty() || !*found) return Status::notFound("Zuerst den Absender mit den Emaildaten festlegen.");
  bool ok = table_.changeCurrent("ADREMAIL", [&](xbase::WorkArea& a) -> Status {
    ZEV_RETURN_IF_ERROR(a.putDate("SENDEDAT", today));
    ZEV_RETURN_IF_ERROR(a.putText("SACHB", trim(clerk)));
    ZEV_RETURN_IF_ERROR(a.putText("MAILTEXT", m.text));
    ZEV_RETURN_IF_ERROR(a.putText("EMPFAENGER", m.recipients));
    ZEV_RETURN_IF_ERROR(a.putText("ANHANG", m.attachments));
    ZEV_RETURN_IF_ERROR(a.putText("HISTORIEID", trim(m.historyId)));
    ZEV_RETURN_IF_ERROR(a.putText("BEMERKUNG", m.remark));
    ZEV_RETURN_IF_ERROR(a.putText("BETREFF", m.subject));
    return a.putText("TEXTKENNZ", trim(m.textBlock));
  });
  if (!ok) return Status::locked("ADREMAIL-Datensatz bereits gesperrt. ");
  return Status::ok();
}

}  // namespace zev::mailing
