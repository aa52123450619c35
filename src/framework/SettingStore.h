// Where the framework keeps what it remembers per user (window placement,
// grid layouts): named values in sections. The program hands it the per-user
// store; tests hand it a store in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"

namespace zev::fw {

class SettingStore {
 public:
  virtual ~SettingStore() = default;
  virtual std::optional<std::string> readSetting(std::string_view section, std::string_view key) = 0;
  virtual Status writeSetting(std::string_view section, std::string_view key, std::string_view value) = 0;
  virtual Status deleteSetting(std::string_view section, std::string_view key) = 0;
};

}  // namespace zev::fw
