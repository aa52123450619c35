// The functions the main window opens in its dialog slots: command, slot,
// class and template. A function is available once a dialog factory is
// registered for its command (MainWindow::registerDialog); until then its menu
// item and tool-bar button stay disabled.
#pragma once

#include <string>
#include <vector>

namespace zev::app {

struct FunctionSpec {
  int command;
  int slot;               // 0: not kept in a slot (the member dialog)
  std::string className;  // as the program has always named it
  std::string templateName;
  bool activateOnFocus = false;  // a second command also sends the activation message
};

class FunctionTable {
 public:
  static const std::vector<FunctionSpec>& all();
  // nullptr when the command opens no dialog.
  static const FunctionSpec* find(int command);
  // The commands that the main window carries out itself.
  static bool isService(int command);
};

}  // namespace zev::app
