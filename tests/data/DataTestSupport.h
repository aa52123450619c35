// What the data layer's tests share: the delivered template, a fresh data
// set made from it (made once per test program, copied for every test), a
// platform whose monotonic clock the test moves, and a workstation: the
// application's data members with a scripted person, settings files in the
// data set and a clerk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/ConfigStores.h"
#include "data/AppData.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#define ZEV_ASSERT_OK(expr)                                                                      \
  do {                                                                                           \
    auto&& zev_s_ = (expr);                                                                      \
    ASSERT_TRUE(zev_s_.isOk()) << #expr << ": " << ::zev::detail::statusOf(zev_s_).message();    \
  } while (0)
#define ZEV_EXPECT_OK(expr)                                                                      \
  do {                                                                                           \
    auto&& zev_s_ = (expr);                                                                      \
    EXPECT_TRUE(zev_s_.isOk()) << #expr << ": " << ::zev::detail::statusOf(zev_s_).message();    \
  } while (0)

namespace zev::test {

// A platform whose monotonic clock moves only when the test says so.
class SteppedClockPlatform : public TestPlatform {
 public:
  SteppedClockPlatform() { setToday(Date::fromYmd(2026, 3, 2)); }
  int64_t monotonicMillis() override { return millis_; }
  void advanceSeconds(int s) { millis_ += 1000LL * s; }

 private:
  int64_t millis_ = 5000000;
};

const data::DataSetSchema& templateSchema();

// Copies a new data set (association "12", indexes as the template's
// catalogue lists them) into `dir`.
void copyNewDataSet(const std::filesystem::path& dir);

// One workstation on a data set: program folder `programDir`, data folder
// `dataDir`, the clerk's user name.
class Workstation {
 public:
  Workstation(Platform& platform, const std::filesystem::path& programDir, const std::filesystem::path& dataDir,
              const std::string& user = "mueller", const std::string& sb = "MU");

  ScriptedUi ui;
  ConfigStores config;
  data::AppData app;
  data::DataSession& session() { return app.session(); }
};

// Creates a small table with the given fields ("NAME C 20, BETRAG N 7 2").
void createTable(const std::filesystem::path& file, const std::string& fields);

}  // namespace zev::test
