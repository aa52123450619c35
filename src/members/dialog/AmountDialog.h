// A small window that asks for one amount (the class-"X" dues and premium).
// It disables its opener while open; OK hands the amount typed to `onOk`
// when the window accepts it, Cancel or closing the window calls
// `onCancel`. The opener is enabled again before it hears the outcome, so
// that it can go on with its save at once.
#pragma once

#include <functional>

#include "base/Money.h"
#include "framework/Dialog.h"

namespace zev::members {

class AmountDialog : public fw::Dialog {
 public:
  std::function<void(Money)> onOk;
  std::function<void()> onCancel;

  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

 protected:
  AmountDialog(fw::Application& app, const char* templateName, fw::Dialog* opener, int amountId, Money amount);

  // The amount typed (0 when the field is empty).
  Money entered();
  // OK with `amount`: true hands it on; false keeps the window open (the
  // window has told the clerk why).
  virtual bool accepts(Money amount) = 0;
  // Closes the window: with the amount to `onOk`, or to `onCancel`.
  void finish(bool ok);

  Money amount_;

 private:
  int amountId_;
  bool done_ = false;
};

}  // namespace zev::members
