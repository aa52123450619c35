// The window system's event loop as the application object needs it. The Qt
// layer implements it; without one (tests, batch runs) the application object
// works from its own queue and localExec alone.
#pragma once

#include <cstdint>
#include <optional>

namespace zev::fw {

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Lets the window system handle what is pending (painting, input) without
  // waiting; called by localExec inside long runs.
  virtual void processPendingEvents() = 0;
  // A message was posted: have Application::processPosted() called soon.
  virtual void wake() = 0;
  // The earliest timer is due at this time of the platform's monotonic clock
  // (nullopt: no timer); have Application::runDueTimers() called then.
  virtual void scheduleTimers(std::optional<int64_t> dueMillis) = 0;
  // Runs until quit(); returns the code given to quit().
  virtual int run() = 0;
  virtual void quit(int code) = 0;
};

}  // namespace zev::fw
