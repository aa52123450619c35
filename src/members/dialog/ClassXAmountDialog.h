// Window BEITRAG_X, the class-X amount dialog ("Beitragsklasse X"): the yearly dues of a member
// of the free-amount class "X ", which has no rows in the dues table. The
// member dialog opens it before a new class-X member is saved and on its
// dues-class lookup (command 1100) while a class-X member is changed. It
// disables its opener while open; OK hands the amount to `onOk`, Cancel (or
// closing the window) calls `onCancel`.
#pragma once

#include <functional>

#include "base/Money.h"
#include "framework/Dialog.h"

namespace zev::members {

class ClassXAmountDialog : public fw::Dialog {
 public:
  static constexpr int kBetrag = 101;

  ClassXAmountDialog(fw::Application& app, fw::Dialog* opener, Money amount);

  std::function<void(Money)> onOk;
  std::function<void()> onCancel;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

 private:
  void finish(bool ok);

  Money amount_;
  bool done_ = false;
};

}  // namespace zev::members
