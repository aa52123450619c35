// The table layer's part in localExec: whatever the messages processed in a
// long run's idle routine do to the work areas of this workstation (another
// dialog moving the record pointer, switching the order or selecting another
// area), the run finds its work area as it left it: the same current area,
// order and record.
//
//   TableAreaKeeper keeper(session.env());
//   app.setWorkAreaKeeper(&keeper);
#pragma once

#include "framework/WorkAreaKeeper.h"

namespace zev::xbase {
class Environment;
}

namespace zev::fw {

class TableAreaKeeper : public WorkAreaKeeper {
 public:
  explicit TableAreaKeeper(xbase::Environment& env) : env_(env) {}
  std::function<void()> keep(int nArea) override;

 private:
  xbase::Environment& env_;
};

}  // namespace zev::fw
