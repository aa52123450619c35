// A new data set made from the delivered template, for tests of code above
// the data layer: made once per test program in a temporary folder and
// copied into each test's own folder. Header only, so that only test
// programs that link the data layer include it.
//
//   TempDir dir;
//   copyTemplateDataSet(dir.path());          // association "12", 2 March 2026
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/Platform.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "data/DataSession.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zev::test {

inline const data::DataSetSchema& deliveredSchema() {
  static const data::DataSetSchema* schema = [] {
    auto r = data::DataSetSchema::load(Platform::system(), std::filesystem::path(ZEV_SOURCE_DIR) / "datasets");
    EXPECT_TRUE(r.isOk()) << r.status().message();
    return r.isOk() ? new data::DataSetSchema(std::move(*r)) : new data::DataSetSchema();
  }();
  return *schema;
}

// Copies a new data set of the association `verein`, created on `today`,
// into `dir` (made when missing).
inline void copyTemplateDataSet(const std::filesystem::path& dir, const std::string& verein = "12",
                                Date today = Date::fromYmd(2026, 3, 2)) {
  static std::map<std::string, std::unique_ptr<TempDir>> made;
  const std::string key = verein + today.toDtos();
  auto& master = made[key];
  if (!master) {
    master = std::make_unique<TempDir>("zevtemplate");
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    data::DataSetCreator creator(session, deliveredSchema());
    data::NewDataSetOptions o;
    o.verein = verein;
    o.name = "Mieterverein Musterstadt e.V.";
    o.today = today;
    auto r = creator.Create(master->path(), o);
    EXPECT_TRUE(r.isOk()) << r.status().message();
  }
  std::filesystem::create_directories(dir);
  for (const auto& e : std::filesystem::directory_iterator(master->path()))
    std::filesystem::copy_file(e.path(), dir / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace zev::test
