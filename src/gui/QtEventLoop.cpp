#include "gui/QtEventLoop.h"

#include <QCoreApplication>

#include "framework/Application.h"

namespace zev::gui {

QtEventLoop::QtEventLoop(fw::Application& app) : app_(app) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &context_, [this] {
    app_.runDueTimers();
    app_.processPosted();
  });
  app_.setEventLoop(this);
}

QtEventLoop::~QtEventLoop() { app_.setEventLoop(nullptr); }

void QtEventLoop::processPendingEvents() { QCoreApplication::processEvents(); }

void QtEventLoop::wake() {
  if (wakePending_) return;
  wakePending_ = true;
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        wakePending_ = false;
        app_.processPosted();
      },
      Qt::QueuedConnection);
}

void QtEventLoop::scheduleTimers(std::optional<int64_t> dueMillis) {
  if (!dueMillis) {
    timer_.stop();
    return;
  }
  int64_t wait = *dueMillis - app_.platform().monotonicMillis();
  timer_.start(static_cast<int>(std::clamp<int64_t>(wait, 0, 24 * 3600 * 1000)));
}

int QtEventLoop::run() { return QCoreApplication::exec(); }

void QtEventLoop::quit(int code) { QCoreApplication::exit(code); }

}  // namespace zev::gui
