// A workstation on a new data set made from the delivered template, for the
// tests of the letters over real tables: its own session (so its own
// locks), the tables opened shared by name, and a helper that appends a
// row as a clerk's dialog would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "data/DataSession.h"
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"
#include "xbase/WorkArea.h"

namespace zev::test {

class LetterWorkstation {
 public:
  explicit LetterWorkstation(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // The table of the data set, opened shared on first use.
  xbase::WorkArea& table(const std::string& name) {
    auto& a = areas_[name];
    if (!a) {
      auto opened = session_.env().open(dir_ / (name + ".DBF"));
      EXPECT_TRUE(opened.isOk()) << name << ": " << opened.status().message();
      a = opened.isOk() ? *opened : nullptr;
    }
    return *a;
  }

  // Appends a row and fills it; the row is written and unlocked.
  void append(const std::string& name, const std::function<void(xbase::WorkArea&)>& fill) {
    xbase::WorkArea& a = table(name);
    ZEV_ASSERT_OK(a.appendBlank(true));
    fill(a);
    const uint32_t rec = a.recNo();
    ZEV_ASSERT_OK(a.commit());
    ZEV_ASSERT_OK(a.unlockRecord(rec));
  }

 private:
  std::filesystem::path dir_;
  ScriptedUi ui_;
  data::DataSession session_{Platform::system(), ui_};
  std::map<std::string, xbase::WorkArea*> areas_;
};

// Puts several fields of the current record; the test stops at a failure.
inline void put(xbase::WorkArea& a, std::initializer_list<std::pair<const char*, xbase::FieldValue>> values) {
  for (const auto& [name, value] : values) ZEV_EXPECT_OK(a.put(name, value));
}

}  // namespace zev::test
