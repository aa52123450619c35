// Window ZEV_INFO, the Info window (command 702, slot 12): program and version date, the date
// of the last server-side update and the server name.
#pragma once

#include "framework/Dialog.h"

namespace zev::app {

class ProgramInfoDialog : public fw::Dialog {
 public:
  explicit ProgramInfoDialog(fw::Application& app);
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  // The update date of [System] UpdateAds, shown only when later than 01.01.2019.
  static std::string updateLine(const std::string& updateAds, int currentYear);
};

}  // namespace zev::app
