#include "members/dialog/AmountDialog.h"

#include "framework/MaskedField.h"

namespace zev::members {

AmountDialog::AmountDialog(fw::Application& app, const char* templateName, fw::Dialog* opener, int amountId,
                           Money amount)
    : Dialog(app, templateName, opener), amount_(amount), amountId_(amountId) {
  lDisableParent = opener != nullptr;
}

Money AmountDialog::entered() {
  Money amount;
  if (fw::MaskedField* m = masked(amountId_)) {
    m->finishEntry();
    fw::Value v = m->getValue();
    if (v.isNumber()) amount = Money::fromDecimal(v.number());
  }
  return amount;
}

void AmountDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    Money amount = entered();
    if (!accepts(amount)) {
      setFocus(amountId_);
      return;
    }
    amount_ = amount;
    finish(true);
    return;
  }
  if (notifyCode == fw::BN_CLICKED && id == fw::IDCANCEL) {
    finish(false);
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void AmountDialog::onCloseRequest() { finish(false); }

void AmountDialog::finish(bool ok) {
  if (done_) return;
  done_ = true;
  auto okCall = onOk;
  auto cancelCall = onCancel;
  Money amount = amount_;
  destroy();
  if (ok && okCall) okCall(amount);
  if (!ok && cancelCall) cancelCall();
}

}  // namespace zev::members
