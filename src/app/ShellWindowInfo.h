// What a dialog in one of the main window's slots may tell the shell about
// itself, beyond what every dialog model has (mode, page, focused control):
// the type of a table view, the state of its list, whether a record stands
// under its list, the order of its main table, and the member dialog's
// sub-windows. A dialog inherits it and overrides what applies; the hot keys
// and the context menus read it.
#pragma once

#include <string_view>

namespace zev::fw {
class Dialog;
}

namespace zev::app {

class ShellWindowInfo {
 public:
  virtual ~ShellWindowInfo() = default;
  // Table views: the view type number (0: not a table view).
  virtual int viewType() const { return 0; }
  // Its list is in inline-edit state.
  virtual bool listInlineEdit() const { return false; }
  virtual void endListInlineEdit() {}
  // No current record for the commands of the context menu.
  virtual bool noCurrentRecord() const { return false; }
  // A record stands under the list of the current page.
  virtual bool recordUnderList() const { return false; }
  // Order number of the dialog's main table (1-based, 0 natural).
  virtual int tableOrder() const { return 0; }
  // The member dialog: its sub-window of a template ("ANLAGEN_M11"), if open.
  virtual fw::Dialog* subWindow(std::string_view templateName) const { return nullptr; }
  // The table view: its first selected record becomes the current one.
  virtual void selectFirstMarked() {}
};

}  // namespace zev::app
