#include "common/UserPasswords.h"

#include "base/StringUtil.h"

namespace zev::common {
namespace {

constexpr const char* kField = "PASSWORT";

Status noRow(const std::string& user) {
  return Status::notFound("Der Benutzer >" + user + "< steht nicht in der Benutzertabelle RECHTE.");
}

}  // namespace

Result<bool> UserPasswords::findUser(xbase::WorkArea& rechte, const std::string& user) {
  const std::string wanted = toUpperAscii(trim(user));
  if (wanted.empty()) return false;
  ZEV_RETURN_IF_ERROR(rechte.goTop());
  while (!rechte.eof()) {
    auto name = rechte.getText("TEILNEHMER");
    if (!name) return name.status();
    if (toUpperAscii(trim(*name)) == wanted) return true;
    ZEV_RETURN_IF_ERROR(rechte.skip());
  }
  return false;
}

Result<std::string> UserPasswords::storedFor(xbase::WorkArea& rechte, const std::string& user) {
  if (rechte.fieldIndex(kField) < 0)
    return Status::notFound("Die Benutzertabelle RECHTE hat kein Feld PASSWORT.");
  ZEV_ASSIGN_OR_RETURN(bool found, findUser(rechte, user));
  if (!found) return noRow(user);
  auto stored = rechte.getText(kField);
  if (!stored) return stored.status();
  return std::string(trim(*stored));
}

Status UserPasswords::change(xbase::WorkArea& rechte, const std::string& user, const std::string& newPassword,
                             const PasswordCodec& codec, Date today) {
  if (rechte.fieldIndex(kField) < 0)
    return Status::notFound("Die Benutzertabelle RECHTE hat kein Feld PASSWORT.");
  ZEV_ASSIGN_OR_RETURN(bool found, findUser(rechte, user));
  if (!found) return noRow(user);
  const bool locked = !rechte.isExclusive();
  if (locked && !rechte.lockCurrent().isOk())
    return Status::locked("Kann Datensatz in RECHTE.DBF nicht sperren.\r\nDas Passwort wurde nicht geändert.");
  Status s = rechte.putText(kField, codec.store(0, std::string(trim(newPassword))));
  if (s.isOk() && rechte.fieldIndex("UPDATE") >= 0) s = rechte.putDate("UPDATE", today);
  Status commit = s.isOk() ? rechte.commit() : Status::ok();
  if (locked) (void)rechte.unlockAll();
  return s.isOk() ? commit : s;
}

}  // namespace zev::common
