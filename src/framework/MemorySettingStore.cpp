#include "framework/MemorySettingStore.h"

#include "base/StringUtil.h"

namespace zev::fw {

std::string MemorySettingStore::keyOf(std::string_view section, std::string_view key) {
  // Sections and keys compare without regard to case, as in INI files.
  return toUpperAscii(section) + "\n" + toUpperAscii(key);
}

std::optional<std::string> MemorySettingStore::readSetting(std::string_view section, std::string_view key) {
  auto it = values_.find(keyOf(section, key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

Status MemorySettingStore::writeSetting(std::string_view section, std::string_view key, std::string_view value) {
  values_[keyOf(section, key)] = std::string(value);
  return Status::ok();
}

Status MemorySettingStore::deleteSetting(std::string_view section, std::string_view key) {
  values_.erase(keyOf(section, key));
  return Status::ok();
}

}  // namespace zev::fw
