// The per-user settings store backed by an INI file (the per-user ZEV4W.INI).
#pragma once

#include "base/IniFile.h"
#include "framework/SettingStore.h"

namespace zev::fw {

class IniSettingStore : public SettingStore {
 public:
  explicit IniSettingStore(IniFile& file) : file_(file) {}
  std::optional<std::string> readSetting(std::string_view section, std::string_view key) override {
    return file_.find(section, key);
  }
  Status writeSetting(std::string_view section, std::string_view key, std::string_view value) override {
    return file_.writeString(section, key, value);
  }
  Status deleteSetting(std::string_view section, std::string_view key) override {
    return file_.deleteKey(section, key);
  }

 private:
  IniFile& file_;
};

}  // namespace zev::fw
