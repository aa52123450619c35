// The person at the screen while a --script runs: every message box and
// notice is written to standard error and the box is answered with its
// default button, so that an automated session never waits for a click.
#pragma once

#include "gui/QtUi.h"

class ScriptUi : public zev::gui::QtUi {
 public:
  zev::Answer messageBox(const zev::MessageRequest& request) override;
  void notice(const std::string& text, int seconds) override;
};
