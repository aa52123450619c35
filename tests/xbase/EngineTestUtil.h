// What the table engine tests share: the checks that a call succeeded, the
// walk through the current order, and writers in processes of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "support/StatusAssert.h"
#include "xbase/WorkArea.h"

namespace zev::xbase {

// The record numbers of the current order from top to bottom, deleted
// records included. A damaged order may run in circles; the walk stops after
// more steps than the table has records.
inline std::vector<uint32_t> walkOrder(WorkArea& a) {
  std::vector<uint32_t> records;
  Status s = a.goTop(DeletedMode::Show);
  for (uint32_t steps = 0; s && !a.eof() && steps <= a.recCount(); ++steps) {
    records.push_back(a.recNo());
    s = a.skip(1, DeletedMode::Show);
  }
  EXPECT_TRUE(s) << s.message();
  return records;
}

// Starts `count` copies of this test program at once, each running only the
// test `filter` with `variable` set to "<folder>|<number>", and waits for all
// of them; each must end with exit code 0.
inline void runWriterProcesses(const std::string& filter, const char* variable, const std::filesystem::path& folder,
                               int count) {
  Platform& os = Platform::system();
  std::vector<int> pids;
  for (int id = 0; id < count; ++id) {
    ProcessOptions o;
    o.args = {"--gtest_filter=" + filter};
    o.environment = {{variable, folder.string() + "|" + std::to_string(id)}};
    auto pid = os.startProcess("/proc/self/exe", o);
    ASSERT_TRUE(pid) << pid.status().message();
    pids.push_back(*pid);
  }
  for (int pid : pids) {
    auto rc = os.waitProcess(pid);
    ASSERT_TRUE(rc);
    EXPECT_EQ(*rc, 0) << "a writer process failed";
  }
}

}  // namespace zev::xbase
