// The system-information window (command 703, slot 13): free space of the
// data folder, the user, the data folder and the program file's date.
#pragma once

#include "framework/QD_WDIALOG.h"

namespace zev::app {

class SYSINFODLG : public fw::QD_WDIALOG {
 public:
  explicit SYSINFODLG(fw::QD_APP& app);
  void Declare(fw::DialogLayout& d) override;
  void OnInitDialog() override;
};

}  // namespace zev::app
