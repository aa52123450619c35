#include "members/dialog/ClassXAmountDialog.h"

#include "framework/MaskedField.h"
#include "members/MemberTexts.h"

namespace zev::members {

ClassXAmountDialog::ClassXAmountDialog(fw::Application& app, fw::Dialog* opener, Money amount)
    : Dialog(app, "BEITRAG_X", opener), amount_(amount) {
  setCaptionText(texts::kKlasseXTitel);
  lDisableParent = opener != nullptr;
}

void ClassXAmountDialog::declare(fw::DialogLayout& d) {
  d.row().number(kBetrag, "Jahresbeitrag", "@E 9999.99");
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void ClassXAmountDialog::onInitDialog() {
  Dialog::onInitDialog();
  if (fw::MaskedField* m = masked(kBetrag)) m->setValue(fw::Value(amount_.toDecimal()));
  notifyControl(kBetrag);
  setFocus(kBetrag);
}

void ClassXAmountDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    Money amount;
    if (fw::MaskedField* m = masked(kBetrag)) {
      m->finishEntry();
      fw::Value v = m->getValue();
      if (v.isNumber()) amount = Money::fromDecimal(v.number());
    }
    if (amount < Money()) {
      ui().messageBox({texts::kHinweis, texts::kNegativerBeitrag, Buttons::Ok, MessageIcon::Exclamation, 0});
      setFocus(kBetrag);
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

void ClassXAmountDialog::onCloseRequest() { finish(false); }

void ClassXAmountDialog::finish(bool ok) {
  if (done_) return;
  done_ = true;
  // The opener is enabled again before it hears the outcome, so that it can
  // go on with its save at once.
  auto okCall = onOk;
  auto cancelCall = onCancel;
  Money amount = amount_;
  destroy();
  if (ok && okCall) okCall(amount);
  if (!ok && cancelCall) cancelCall();
}

}  // namespace zev::members
