#include "base/IniFile.h"

#include "base/FileIo.h"
#include "base/GermanFormat.h"
#include "base/LockFile.h"

namespace zev {

IniFile::IniFile(Platform& platform, std::filesystem::path path, IniOptions options)
    : platform_(platform),
      path_(std::move(path)),
      options_(std::move(options)),
      doc_(options_.encoding, options_.newlineForNewFile) {}

void IniFile::refreshLocked() {
  auto bytes = readFileBytes(platform_, path_);
  if (!bytes) {
    if (bytes.status().code() == StatusCode::NotFound) {
      readStatus_ = Status::ok();
      bytes_.clear();
      doc_ = IniDocument(options_.encoding, options_.newlineForNewFile);
      loaded_ = true;
    } else {
      // Keep the last good text: a passing network fault must not turn every
      // setting into its default.
      readStatus_ = bytes.status().withContext("Einstellungsdatei " + path_.string());
    }
    return;
  }
  readStatus_ = Status::ok();
  if (loaded_ && *bytes == bytes_) return;
  bytes_ = std::move(bytes).value();
  doc_ = IniDocument::parse(bytes_, options_.encoding, options_.newlineForNewFile);
  loaded_ = true;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) {
  std::lock_guard<std::mutex> g(mutex_);
  refreshLocked();
  return doc_.get(section, key);
}

std::string IniFile::getString(std::string_view section, std::string_view key, std::string_view defaultValue) {
  auto v = find(section, key);
  return v ? *v : std::string(defaultValue);
}

int64_t IniFile::getInt(std::string_view section, std::string_view key, int64_t defaultValue) {
  auto v = find(section, key);
  return v ? leadingInteger(*v) : defaultValue;
}

bool IniFile::hasSection(std::string_view section) {
  std::lock_guard<std::mutex> g(mutex_);
  refreshLocked();
  return doc_.hasSection(section);
}

std::vector<std::string> IniFile::sections() {
  std::lock_guard<std::mutex> g(mutex_);
  refreshLocked();
  return doc_.sections();
}

std::vector<std::string> IniFile::keys(std::string_view section) {
  std::lock_guard<std::mutex> g(mutex_);
  refreshLocked();
  return doc_.keys(section);
}

IniDocument IniFile::snapshot() {
  std::lock_guard<std::mutex> g(mutex_);
  refreshLocked();
  return doc_;
}

Status IniFile::lastReadStatus() {
  std::lock_guard<std::mutex> g(mutex_);
  return readStatus_;
}

template <class Edit>
Status IniFile::modify(Edit edit) {
  std::lock_guard<std::mutex> g(mutex_);
  if (options_.createMissingFolder && !path_.parent_path().empty() && !platform_.exists(path_.parent_path()))
    ZEV_RETURN_IF_ERROR(platform_.createDirectories(path_.parent_path()));
  auto lock = LockFile::acquire(platform_, path_, options_.lockTimeoutMs);
  if (!lock) return lock.status().withContext("Einstellung nicht gespeichert");

  // The newest text, read under the lock: another workstation may just have written.
  auto current = readFileBytes(platform_, path_);
  if (!current && current.status().code() != StatusCode::NotFound)
    return current.status().withContext("Einstellung nicht gespeichert");
  std::string before = current ? std::move(current).value() : std::string();
  IniDocument doc = IniDocument::parse(before, options_.encoding, options_.newlineForNewFile);

  bool changed = false;
  ZEV_RETURN_IF_ERROR(edit(doc, changed));
  if (changed) {
    std::string after = doc.serialize();
    std::filesystem::path temp = path_;
    temp += ".tmp";
    Status s = replaceFile(platform_, path_, temp, after);
    if (!s) return s.withContext("Einstellung in " + path_.string() + " nicht gespeichert");
    before = std::move(after);
  }
  bytes_ = std::move(before);
  doc_ = std::move(doc);
  loaded_ = true;
  readStatus_ = Status::ok();
  return Status::ok();
}

Status IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  return modify([&](IniDocument& doc, bool& changed) { return doc.set(section, key, value, &changed); });
}

Status IniFile::writeInt(std::string_view section, std::string_view key, int64_t value) {
  return writeString(section, key, std::to_string(value));
}

Status IniFile::deleteKey(std::string_view section, std::string_view key) {
  return modify([&](IniDocument& doc, bool& changed) {
    changed = doc.removeKey(section, key);
    return Status::ok();
  });
}

Status IniFile::deleteSection(std::string_view section) {
  return modify([&](IniDocument& doc, bool& changed) {
    changed = doc.removeSection(section);
    return Status::ok();
  });
}

}  // namespace zev
