// What the main window's display follows of the application object: the
// menu and tool bar states, the maintenance banner, context menus to show,
// and focus requests the hot keys make. The Qt main window implements it;
// tests implement it to see what the clerk would see and to choose menu items.
#pragma once

#include <optional>
#include <string>

#include "app/ContextMenus.h"
#include "framework/Messages.h"

namespace zev::app {

class ShellView {
 public:
  virtual ~ShellView() = default;
  virtual void menuChanged() {}
  virtual void toolBarChanged() {}
  virtual void bannerChanged() {}
  // Shows a context menu at a screen position; the chosen item, if any.
  virtual std::optional<int> trackPopup(const ContextMenu& menu, int x, int y) { return std::nullopt; }
  // A search field takes the focus with a selection (end -1: to the end).
  virtual void focusControl(fw::HWND window, int control, int selStart, int selEnd) {}
  // F11: the focused control's context menu, as on a right-click.
  virtual void contextMenuAtFocus() {}
  // The main window is shown maximised or normally.
  virtual void showMainWindow(bool maximised) {}
  // The main window is disabled while a sub-dialog that excludes it runs.
  virtual void enableMainWindow(bool enabled) {}
};

// Facts about the machine the system-information window shows; the program
// gathers them (free space of the data folder, the program file's date).
struct SystemFacts {
  std::string freeMegabytes;  // "12345"
  std::string userName;
  std::string driveLine;      // the data folder and its file system
  std::string programDate;    // "dd.mm.yyyy hh:mm"
};

}  // namespace zev::app
