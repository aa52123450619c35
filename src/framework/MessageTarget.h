// A window of the application object: anything posted messages are delivered
// to (the main window, a dialog, the notice window, the wait window).
#pragma once

#include <cstdint>
#include <optional>

namespace zev::fw {

class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  // Handles one message; a value when the message was answered.
  virtual std::optional<int64_t> dispatch(int msg, int64_t wParam, int64_t lParam) = 0;
};

}  // namespace zev::fw
