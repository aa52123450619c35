// A dialog whose edits take passwords: the window layer hides what is typed
// into the listed controls.
#pragma once

#include <vector>

namespace zev::app {

class PasswordFields {
 public:
  virtual ~PasswordFields() = default;
  virtual std::vector<int> passwordControls() const = 0;
};

}  // namespace zev::app
