// A workstation on a new data set for the tests of the shared table-bound
// functions: the scripted person, a data session, the application's facts,
// and tables opened through the table object.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/AppFacts.h"
#include "data/DataSession.h"
#include "data/SharedTable.h"
#include "support/Clerk.h"
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::test {

// Waiting (the retries of the work-table creation) takes no time here.
class QuickPlatform : public TestPlatform {
 public:
  void sleepMillis(int ms) override { sleptMillis += ms; }
  int sleptMillis = 0;
};

class SharedTablesTest : public ::testing::Test {
 protected:
  SharedTablesTest() {
    platform.setToday(Date::fromYmd(2026, 3, 2));
    platform.setUserName("mueller");
    copyTemplateDataSet(dir.path());
  }

  // Opens a table of the data set shared (the same object for a second call).
  xbase::WorkArea& table(const std::string& name) {
    auto t = data::SharedTable::open(session, (dir.path() / (name + ".DBF")).string());
    EXPECT_TRUE(t->lOK) << name;
    opened.push_back(t);
    return *t->area();
  }

  TempDir dir{"zevcommon"};
  QuickPlatform platform;
  ScriptedUi ui;
  data::DataSession session{platform, ui};
  common::AppFacts facts = clerkFacts();
  std::vector<data::SharedTable::Ptr> opened;
};

}  // namespace zev::test
