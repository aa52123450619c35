// What the table engine tests share: the checks that a call succeeded, and
// the walk through the current order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

}  // namespace zev::xbase
