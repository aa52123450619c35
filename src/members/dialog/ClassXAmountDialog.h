// Window BEITRAG_X, the class-X amount dialog ("Beitragsklasse X"): the yearly dues of a member
// of the free-amount class "X ", which has no rows in the dues table. The
// member dialog opens it before a new class-X member is saved and on its
// dues-class lookup (command 1100) while a class-X member is changed. It
// disables its opener while open; OK hands the amount to `onOk`, Cancel (or
// closing the window) calls `onCancel`.
#pragma once

#include <functional>

#include "base/Money.h"
#include "members/dialog/AmountDialog.h"

namespace zev::members {

class ClassXAmountDialog : public AmountDialog {
 public:
  static constexpr int kBetrag = 101;

  ClassXAmountDialog(fw::Application& app, fw::Dialog* opener, Money amount);

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;

 private:
  bool accepts(Money amount) override;
};

}  // namespace zev::members
