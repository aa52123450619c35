// Window SHORT_CUTS, the key-combination window (command 708, slot 12, "Tastenkombinationen").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/Dialog.h"

namespace zev::app {

class ShortcutsDialog : public fw::Dialog {
 public:
  explicit ShortcutsDialog(fw::Application& app);
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  // {key, meaning} of the two groups.
  static const std::vector<std::pair<std::string, std::string>>& applicationKeys();
  static const std::vector<std::pair<std::string, std::string>>& technicalKeys();
};

}  // namespace zev::app
