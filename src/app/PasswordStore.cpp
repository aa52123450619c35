#include "app/PasswordStore.h"

#include "app/HeldTable.h"
#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/SharedTable.h"

namespace zev::app {
namespace {

constexpr const char* kOrder = "IZEVNR";

Status notFound() { return Status::notFound("Kann Datensatz in ZEVSTAM2 nicht finden."); }

}  // namespace

std::string PasswordStore::fieldOf(int kind) { return "CW" + std::to_string(kind < 1 || kind > 3 ? 3 : kind); }

Result<std::string> PasswordStore::read(const std::string& exactKey, const std::string& cVnr, int kind) {
  HeldTable use(data_.session(), data_.cZEVSTAM2);
  xbase::WorkArea* a = use.area();
  if (!a) return Status::ioError("ZEVSTAM2.DBF kann nicht geöffnet werden.");
  ZEV_RETURN_IF_ERROR(a->setOrder(kOrder));
  bool found = false;
  if (!exactKey.empty()) {
    auto r = a->seek(xbase::SeekKey::ofText(utf8ToCp850(exactKey)));
    if (!r) return r.status();
    found = *r;
  }
  if (!found) {
    auto r = a->seek(xbase::SeekKey::ofText(utf8ToCp850(cVnr)));
    if (!r) return r.status();
    found = *r;
  }
  if (!found) return notFound();
  auto v = a->getText(fieldOf(kind));
  if (!v) return v.status();
  return std::string(trim(*v));
}

Result<std::string> PasswordStore::storedForPrompt(const std::string& cVnr, const std::string& cMitgnr, int kind) {
  std::string key;
  if (!cMitgnr.empty()) key = cVnr + cMitgnr.substr(0, 1);
  return read(key, cVnr, kind);
}

Result<std::string> PasswordStore::storedForAssociation(const std::string& cVnr, int kind) {
  return read({}, cVnr, kind);
}

bool PasswordStore::oldPasswordMatches(const std::string& stored, const std::string& typedOld) const {
  std::string_view s = trim(stored);
  if (mode_ == 0) return s.empty() || common::PasswordCodec::verifyHash(s, typedOld);
  return trim(common::PasswordCodec::checkNumber(typedOld)) == s;
}

Status PasswordStore::changeForAssociation(const std::string& cVnr, int kind, const std::string& newPassword) {
  HeldTable use(data_.session(), data_.cZEVSTAM2);
  xbase::WorkArea* a = use.area();
  if (!a) return Status::ioError("ZEVSTAM2.DBF kann nicht geöffnet werden.");
  ZEV_RETURN_IF_ERROR(a->setOrder(kOrder));
  auto r = a->seek(xbase::SeekKey::ofText(utf8ToCp850(cVnr)));
  if (!r) return r.status();
  if (!*r) return notFound();
  if (!a->isExclusive()) {
    Status lock = a->lockFile();
    if (!lock.isOk()) return Status::locked("Kann Datensatz in ZEVSTAM2.DBF nicht sperren.");
  }
  const std::string stored = codec_.store(mode_, newPassword);
  Status result;
  while (!a->eof()) {
    auto nr = a->getText("ZEVNR");
    if (!nr) {
      result = nr.status();
      break;
    }
    if (std::string(trim(*nr)) != cVnr) break;
    result = a->putText(fieldOf(kind), stored);
    if (!result.isOk()) break;
    result = a->skip();
    if (!result.isOk()) break;
  }
  Status commit = a->commit();
  (void)a->unlockAll();
  return result.isOk() ? commit : result;
}

Status PasswordStore::clearForAssociation(const std::string& cVnr) {
  HeldTable use(data_.session(), data_.cZEVSTAM2);
  xbase::WorkArea* a = use.area();
  if (!a) return Status::ioError("ZEVSTAM2.DBF kann nicht geöffnet werden.");
  ZEV_RETURN_IF_ERROR(a->goTop());
  while (!a->eof()) {
    auto nr = a->getText("ZEVNR");
    if (nr && std::string(trim(*nr)) == cVnr) {
      if (!a->isExclusive() && !a->lockCurrent().isOk())
        return Status::locked("Kann Datensatz in ZEVSTAM2.DBF nicht sperren.\r\nLöschen Passworte z.Zt. nicht möglich.");
      for (int k = 1; k <= 3; ++k) ZEV_RETURN_IF_ERROR(a->putText(fieldOf(k), ""));
      ZEV_RETURN_IF_ERROR(a->commit());
      (void)a->unlockAll();
    }
    ZEV_RETURN_IF_ERROR(a->skip());
  }
  return Status::ok();
}

}  // namespace zev::app
