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
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::test {

// A platform whose monotonic clock moves only when the test says so.
class SteppedClockPlatform : public ManualClockPlatform {
 public:
  SteppedClockPlatform() : ManualClockPlatform(5000000) {}
  void advanceSeconds(int s) { advanceMillis(1000LL * s); }
};

// The delivered template, parsed once per test program.
inline const data::DataSetSchema& templateSchema() { return deliveredSchema(); }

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
