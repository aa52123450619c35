// The key-combination window (command 708, slot 12, "Tastenkombinationen").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/QD_WDIALOG.h"

namespace zev::app {

class SHORT_CUTS : public fw::QD_WDIALOG {
 public:
  explicit SHORT_CUTS(fw::QD_APP& app);
  void Declare(fw::DialogLayout& d) override;
  void OnInitDialog() override;
  // {key, meaning} of the two groups.
  static const std::vector<std::pair<std::string, std::string>>& Anwendung();
  static const std::vector<std::pair<std::string, std::string>>& Technik();
};

}  // namespace zev::app
