// Class QD_PROGRESS, a progress bar in a dialog: a total, the part done in percent, four colours
// and a cancel flag. The bar shows the rounded percentage + " %", the done
// part from the left in the done colours, the rest in the remaining colours.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/Control.h"

namespace zev::fw {

class ProgressBar {
 public:
  explicit ProgressBar(int64_t nTotal = 100, Colour doneBack = 0xFF0000, Colour doneText = 0xFFFFFF,
                       Colour restBack = 0xFFFFFF, Colour restText = 0x000000);

  // Sets the position (limited to the total), repaints and runs the idle
  // routine for the work area nArea.
  void advanceTo(int64_t nDone, int nArea = 0);
  // A new total: the bar goes back to 0 and the cancel flag is cleared.
  void setTotal(int64_t nTotal);
  void addToTotal(int64_t n);
  int64_t total() const { return total_; }
  // Percentage done, 0 .. 100.
  double percentDone() const { return percent_; }
  // "33 %".
  std::string text() const;
  // Pixels of the done part in a bar of the given width.
  int doneWidth(int clientWidth) const;

  bool lEsc = false;  // the person asked to stop
  Colour doneBack, doneText, restBack, restText;

  // Set by the dialog: repaint, and the idle routine (Application::localExec).
  std::function<void()> onChange;
  std::function<void(int nArea)> idle;

 private:
  int64_t total_;
  double percent_ = 0;
};

}  // namespace zev::fw
