// Window SYSINFODLG, the system-information window (command 703, slot 13): free space of the
// data folder, the user, the data folder and the program file's date.
#pragma once

#include "framework/Dialog.h"

namespace zev::app {

class SystemInfoDialog : public fw::Dialog {
 public:
  explicit SystemInfoDialog(fw::Application& app);
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
};

}  // namespace zev::app
