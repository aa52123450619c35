// Window BEITRAGSKLASSE in mode "P" (template BKLASSE_M11, "Prämienklasse"):
// the premium class of a member's insurance changed during the year, or
// scheduled for the next year. Opened from the insurance dialog (command
// 104); it disables its opener while open. OK checks the date and class,
// asks about the amount and books it (InsuranceBooking::changeClass); a
// refusal keeps the dialog open.
#pragma once

#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "members/MemberTables.h"

namespace zev::members {

class PremiumClassDialog : public fw::Dialog {
 public:
  enum Id { kText = 1012, kKlasse = 1020, kDateCaption = 1014, kDate = 1021, kPick = 1022 };

  PremiumClassDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr);

  // Told when the dialog closes (true: something was changed).
  std::function<void(bool changed)> onClosed;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

 private:
  // The change; false keeps the dialog open.
  bool run();
  bool ask(const std::string& title, const std::string& text);
  void finish(bool changed);

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::string oldClass_;
  bool done_ = false;
};

}  // namespace zev::members
