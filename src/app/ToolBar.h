// The main window's tool bar as a model: numbered buttons (separators do not
// count) with their bitmap pair, the command they post, the hint title and
// description, and their state. Dialogs grey and enable ranges of buttons
// with SHOWTOOLBAR. A button whose function is not part of this version
// stays disabled whatever the ranges say, and its hint says so.
#pragma once

#include <string>
#include <vector>

namespace zev::app {

struct ToolButton {
  int number = 0;
  std::string bitmapUp, bitmapPressed;
  int command = 0;           // posted to the main window; kSysClose: the close request
  std::string hintTitle, hintText;
  bool enabled = true;       // as the program switches it
  bool available = true;     // its function is part of this version
  std::string whyUnavailable;
  bool separatorBefore = false;
  bool isEnabled() const { return enabled && available; }
};

struct ToolBarOptions {
  bool lMieter = true;        // tenants' variant
  std::string cVnr;
  bool lScannButton = false;  // the scanner button is shown
};

class ToolBar {
 public:
  static constexpr int kSysClose = -1;  // the end button posts the close request
  static constexpr int nPos1TB = 9;
  static constexpr int nPos2TB = 20;

  // The buttons as created (their start flags), before the start-up's
  // range calls.
  static ToolBar build(const ToolBarOptions& options);

  const std::vector<ToolButton>& buttons() const { return buttons_; }
  ToolButton* button(int number);
  const ToolButton* button(int number) const;
  int count() const { return static_cast<int>(buttons_.size()); }
  // Enables (true) or disables (false) the buttons nFrom to nTo; true when
  // it disabled them.
  bool enableToolBar(bool lEnable, int nFrom, int nTo);
  bool isEnabled(int number) const;
  // Marks the buttons posting `command` as not part of this version.
  void setUnavailable(int command, const std::string& why);
  // The hint: title and description, or the reason it is unavailable.
  std::string hintFor(int number) const;

 private:
  std::vector<ToolButton> buttons_;
};

}  // namespace zev::app
