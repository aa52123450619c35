// The Info window (command 702, slot 12): program and version date, the date
// of the last server-side update and the server name.
#pragma once

#include "framework/QD_WDIALOG.h"

namespace zev::app {

class ZEV_INFO : public fw::QD_WDIALOG {
 public:
  explicit ZEV_INFO(fw::QD_APP& app);
  void Declare(fw::DialogLayout& d) override;
  void OnInitDialog() override;
  // The update date of [System] UpdateAds, shown only when later than 01.01.2019.
  static std::string UpdateLine(const std::string& updateAds, int currentYear);
};

}  // namespace zev::app
