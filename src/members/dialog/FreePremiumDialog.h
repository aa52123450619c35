// Window X_PKLASSE (template XKLASSE_M11, "Prämienklasse X"): the yearly
// premium of an insurance of the free-amount class "X", opened by the
// insurance dialog's button beside the class (1068) in that dialog's mode.
// Shown (mode "A") the stored amount is read-only; for a change ("E") it is
// offered for editing and OK asks "Prämienklasse X erhält den Wert … ." —
// Yes hands it on to be written at once, No keeps the window open; for a new
// insurance ("N") it starts empty and OK hands it on to the save. A
// negative amount is refused. Cancel (or closing the window) hands nothing
// on. The window disables its opener while open. Rules: FreePremiumAmount.
#pragma once

#include <functional>

#include "base/Money.h"
#include "members/dialog/AmountDialog.h"
#include "members/FreePremiumAmount.h"

namespace zev::members {

class FreePremiumDialog : public AmountDialog {
 public:
  static constexpr int kBetrag = 1020;

  FreePremiumDialog(fw::Application& app, fw::Dialog* opener, FreePremiumAmount::Mode mode, Money shown);

  // onOk: OK with an amount that may be taken (in mode "E" after Yes);
  // onCancel: Cancel, closing the window, or OK while only shown.

  FreePremiumAmount::Mode premiumMode() const { return mode_; }

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;

 private:
  bool accepts(Money amount) override;

  FreePremiumAmount::Mode mode_;
};

}  // namespace zev::members
