// A new data set made from the delivered template, for tests of code above
// the data layer: made once per test program in a temporary folder and
// copied into each test's own folder. Header only, so that only test
// programs that link the data layer include it.
//
//   TempDir dir;
//   copyTemplateDataSet(dir.path());             // association "12", 2 March 2026
//   copyTemplateDataSetWithLayouts(dir.path());  // the same with the report layouts
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/Platform.h"
#include "data/DataSession.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "data/ReportLayoutCopy.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zev::test {

// The delivered template: datasets/ in the source tree (tests/fixtures is
// known to every test program and to the support library alike).
inline std::filesystem::path deliveredTemplateFolder() {
  return std::filesystem::path(ZEV_FIXTURES).parent_path().parent_path() / "datasets";
}

inline const data::DataSetSchema& deliveredSchema() {
  static const data::DataSetSchema* schema = [] {
    auto r = data::DataSetSchema::load(Platform::system(), deliveredTemplateFolder());
    EXPECT_TRUE(r.isOk()) << r.status().message();
    return r.isOk() ? new data::DataSetSchema(std::move(*r)) : new data::DataSetSchema();
  }();
  return *schema;
}

namespace detail {

// The folder of a new data set of the association `verein`, created on
// `today`, with the delivered report layouts or without: made on first use.
inline const std::filesystem::path& templateDataSetMaster(const std::string& verein, Date today,
                                                          bool withLayouts) {
  static std::map<std::string, std::unique_ptr<TempDir>> made;
  const std::string key = verein + today.toDtos() + (withLayouts ? "L" : "");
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
    auto r = creator.create(master->path(), o);
    EXPECT_TRUE(r.isOk()) << r.status().message();
    if (withLayouts) {
      auto layouts = data::copyReportLayouts(Platform::system(), deliveredTemplateFolder(), master->path());
      EXPECT_TRUE(layouts.isOk()) << layouts.status().message();
    }
  }
  return master->path();
}

inline void copyFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const auto& e : std::filesystem::directory_iterator(from))
    if (e.is_regular_file())
      std::filesystem::copy_file(e.path(), to / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace detail

// Copies a new data set of the association `verein`, created on `today`,
// into `dir` (made when missing).
inline void copyTemplateDataSet(const std::filesystem::path& dir, const std::string& verein = "12",
                                Date today = Date::fromYmd(2026, 3, 2)) {
  detail::copyFiles(detail::templateDataSetMaster(verein, today, false), dir);
}

// The same with the delivered report layouts in the data set.
inline void copyTemplateDataSetWithLayouts(const std::filesystem::path& dir, const std::string& verein = "12",
                                           Date today = Date::fromYmd(2026, 3, 2)) {
  detail::copyFiles(detail::templateDataSetMaster(verein, today, true), dir);
}

// A new data set (association "12", 2 March 2026) copied into `dir`: the
// name the data layer's and the shell's tests know it by.
inline void copyNewDataSet(const std::filesystem::path& dir) { copyTemplateDataSet(dir); }

}  // namespace zev::test
