// The table layer's part in localExec: long runs call the idle routine
// between records, and whatever the processed messages do to the work area
// (another dialog moving its record pointer or order), the run's work area
// is put back afterwards.
#pragma once

#include <functional>

namespace zev::fw {

class WorkAreaKeeper {
 public:
  virtual ~WorkAreaKeeper() = default;
  // Remembers order and record of a work area (0: the current one) and
  // returns what puts them back.
  virtual std::function<void()> keep(int nArea) = 0;
};

}  // namespace zev::fw
