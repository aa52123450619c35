// Settings held in memory only (tests, and runs without a per-user store).
#pragma once

#include <map>
#include <string>

#include "framework/SettingStore.h"

namespace zev::fw {

class MemorySettingStore : public SettingStore {
 public:
  std::optional<std::string> readSetting(std::string_view section, std::string_view key) override;
  Status writeSetting(std::string_view section, std::string_view key, std::string_view value) override;
  Status deleteSetting(std::string_view section, std::string_view key) override;

 private:
  static std::string keyOf(std::string_view section, std::string_view key);
  std::map<std::string, std::string> values_;
};

}  // namespace zev::fw
