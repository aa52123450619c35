// What the window layer follows of the application object: new dialogs (it
// builds their windows), the status bar, the notice and wait windows, the
// application lock and the end of the main window.
#pragma once

namespace zev::fw {

class Dialog;

class AppObserver {
 public:
  virtual ~AppObserver() = default;
  virtual void dialogCreated(Dialog& dialog) {}
  virtual void statusBarChanged() {}
  virtual void noticeChanged() {}
  virtual void waitWindowChanged() {}
  virtual void applicationLockChanged(bool locked) {}
  virtual void mainWindowDestroyed() {}
};

}  // namespace zev::fw
