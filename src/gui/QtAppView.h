// The Qt side of the application object: builds a window for every dialog it
// creates, shows the notice and wait windows, disables the main window while
// the application is locked and shows the status bar's hint.
#pragma once

#include <map>
#include <memory>

#include "framework/AppObserver.h"
#include "framework/Messages.h"

class QStatusBar;
class QWidget;

namespace zev::fw {
class Application;
}

namespace zev::gui {

class DialogWindow;
class NoticeWindow;
class WaitWindowView;

class QtAppView : public fw::AppObserver {
 public:
  // mainWindow may be null (dialogs then have no owner window).
  QtAppView(fw::Application& app, QWidget* mainWindow = nullptr, QStatusBar* statusBar = nullptr);
  ~QtAppView() override;

  DialogWindow* windowOf(fw::HWND hwnd) const;
  NoticeWindow& noticeWindow() { return *notice_; }
  WaitWindowView& waitWindow() { return *wait_; }

  void dialogCreated(fw::Dialog& dialog) override;
  void statusBarChanged() override;
  void noticeChanged() override;
  void waitWindowChanged() override;
  void applicationLockChanged(bool locked) override;
  void mainWindowDestroyed() override;

 private:
  fw::Application& app_;
  QWidget* main_;
  QStatusBar* statusBar_;
  std::unique_ptr<NoticeWindow> notice_;
  std::unique_ptr<WaitWindowView> wait_;
};

}  // namespace zev::gui
