// The status bar of the main window: a list of panels; panel 1 shows hints.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zev::fw {

struct StatusPanel {
  std::string text;
  int width = -1;  // pixels; -1: as wide as the text
  int style = 0;
  friend bool operator==(const StatusPanel&, const StatusPanel&) = default;
};

class StatusBar {
 public:
  explicit StatusBar(std::function<void()> onChange);

  // Shows a text in panel n (1-based) and returns the text it replaces.
  std::string setText(int nPanel, std::string cText);
  std::string getText(int nPanel) const;
  const std::vector<StatusPanel>& getStatusBar() const { return panels_; }
  void setStatusBar(std::vector<StatusPanel> panels);

 private:
  std::vector<StatusPanel> panels_;
  std::function<void()> onChange_;
};

}  // namespace zev::fw
