// The program's main window in Qt: the menu "HAUPTMENU", the tool bar and the
// status bar drawn from the application object's models, the maintenance
// banner painted on the window, the hot keys (every key press of the program
// passes the application object first), context menus at a right-click in a
// record dialog, and the windows of the dialogs as modeless top-level windows.
#pragma once

#include <QMainWindow>
#include <map>
#include <memory>

#include "app/ShellView.h"
#include "framework/AppObserver.h"

class QAction;
class QLabel;
class QToolBar;

namespace zev::app {
class MainWindow;
}

namespace zev::gui {

class QtAppView;

class QtMainWindow : public QMainWindow, public app::ShellView, public fw::AppObserver {
 public:
  explicit QtMainWindow(app::MainWindow& app);
  ~QtMainWindow() override;

  QtAppView& appView() { return *view_; }
  QToolBar* toolBar() const { return toolBar_; }
  QAction* menuAction(int id) const;
  QAction* toolAction(int number) const;
  // The Windows virtual-key code of a Qt key (0: none).
  static int virtualKey(int qtKey);

  // ShellView
  void menuChanged() override;
  void toolBarChanged() override;
  void bannerChanged() override;
  std::optional<int> trackPopup(const app::ContextMenu& menu, int x, int y) override;
  void focusControl(fw::HWND window, int control, int selStart, int selEnd) override;
  void contextMenuAtFocus() override;
  void showMainWindow(bool maximised) override;
  void enableMainWindow(bool enabled) override;

  // AppObserver
  void dialogCreated(fw::Dialog& dialog) override;
  void statusBarChanged() override;
  void mainWindowDestroyed() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Banner;
  void buildMenu();
  void buildToolBar();
  void requestContextMenu(QWidget* at, const QPoint& globalPos);
  fw::Dialog* dialogOf(QWidget* w) const;
  // Whether a key for `w` is the program's to look at: the main window or
  // one of its dialogs, with no drop-down open and no other window modal.
  bool ownsKeys(QWidget* w) const;
  // A list, drop-down or multi-line edit, where Up and Down stay inside.
  static bool movesWithinItself(QWidget* w);

  app::MainWindow& app_;
  std::unique_ptr<QtAppView> view_;
  Banner* banner_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::map<int, QAction*> menuActions_;
  std::map<int, QAction*> toolActions_;
  std::vector<QLabel*> panels_;
  bool closing_ = false;
};

}  // namespace zev::gui
