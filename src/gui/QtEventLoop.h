// The application object's message queue and timers on Qt's event loop:
// posted messages are delivered as soon as Qt is idle, one QTimer wakes the
// application object when its earliest timer is due.
#pragma once

#include <QObject>
#include <QTimer>

#include "framework/EventLoop.h"

namespace zev::fw {
class Application;
}

namespace zev::gui {

class QtEventLoop : public fw::EventLoop {
 public:
  explicit QtEventLoop(fw::Application& app);
  ~QtEventLoop() override;

  void processPendingEvents() override;
  void wake() override;
  void scheduleTimers(std::optional<int64_t> dueMillis) override;
  int run() override;
  void quit(int code) override;

 private:
  fw::Application& app_;
  QObject context_;
  QTimer timer_;
  bool wakePending_ = false;
};

}  // namespace zev::gui
