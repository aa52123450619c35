// The PIN run (command 508, slot 31, "DIALOG_PIN"): in maintenance mode,
// after the management password, every member gets a random six-digit PIN
// between two limits; the limits are kept in ZEVSTAM1 (PINVON, PINBIS).
#pragma once

#include <cstdint>
#include <functional>

#include "data/QD_NETTABLE.h"
#include "framework/QD_WDIALOG.h"

namespace zev::app {

class PIN_DATA : public fw::QD_WDIALOG {
 public:
  static constexpr int kClose = 101, kProgress = 102, kFrom = 106, kTo = 107, kCount = 110, kStart = 130;

  explicit PIN_DATA(fw::QD_APP& app);
  ~PIN_DATA() override;

  void Declare(fw::DialogLayout& d) override;
  void OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDestroy() override;

  // The random source: a number between the limits, both included (tests fix it).
  std::function<int64_t(int64_t lo, int64_t hi)> random;

 private:
  bool inMaintenance() const;
  void run();

  bool maintenance_ = false;
  data::QD_NETTABLE::Ptr members_, zev_, zev2_;
};

}  // namespace zev::app
