// Window PIN_DATA, the PIN run (command 508, slot 31, "DIALOG_PIN"): in maintenance mode,
// after the management password, every member gets a random six-digit PIN
// between two limits; the limits are kept in ZEVSTAM1 (PINVON, PINBIS).
#pragma once

#include <cstdint>
#include <functional>

#include "data/SharedTable.h"
#include "framework/Dialog.h"

namespace zev::app {

class PinAssignmentDialog : public fw::Dialog {
 public:
  static constexpr int kClose = 101, kProgress = 102, kFrom = 106, kTo = 107, kCount = 110, kStart = 130;

  explicit PinAssignmentDialog(fw::Application& app);
  ~PinAssignmentDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onDestroy() override;

  // The random source: a number between the limits, both included (tests fix it).
  std::function<int64_t(int64_t lo, int64_t hi)> random;

 private:
  bool inMaintenance() const;
  void run();

  bool maintenance_ = false;
  data::SharedTable::Ptr members_, zev_, zev2_;
};

}  // namespace zev::app
