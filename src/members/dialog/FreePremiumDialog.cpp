#include "members/dialog/FreePremiumDialog.h"

#include "framework/MaskedField.h"

namespace zev::members {

namespace {
constexpr const char* kHinweis = "Hinweis";
}

FreePremiumDialog::FreePremiumDialog(fw::Application& app, fw::Dialog* opener, FreePremiumAmount::Mode mode,
                                     Money shown)
    : Dialog(app, "XKLASSE_M11", opener), mode_(mode), amount_(shown) {
  setCaptionText(FreePremiumAmount::kTitle);
  lDisableParent = opener != nullptr;
}

void FreePremiumDialog::declare(fw::DialogLayout& d) {
  d.row().number(kBetrag, "Jahresprämie [ € ]", "@E 99999.99");
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void FreePremiumDialog::onInitDialog() {
  Dialog::onInitDialog();
  // A new insurance starts empty; otherwise the stored amount.
  if (fw::MaskedField* m = masked(kBetrag); m && mode_ != FreePremiumAmount::Mode::New) {
    m->setValue(fw::Value(amount_.toDecimal()));
    notifyControl(kBetrag);
  }
  setReadOnly(kBetrag, mode_ == FreePremiumAmount::Mode::Show);
  setFocus(mode_ == FreePremiumAmount::Mode::Show ? fw::IDOK : kBetrag);
}

Money FreePremiumDialog::entered() {
  Money amount;
  if (fw::MaskedField* m = masked(kBetrag)) {
    m->finishEntry();
    fw::Value v = m->getValue();
    if (v.isNumber()) amount = Money::fromDecimal(v.number());
  }
  return amount;
}

void FreePremiumDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    if (mode_ == FreePremiumAmount::Mode::Show) {
      finish(false);
      return;
    }
    Money amount = entered();
    if (std::string refusal = FreePremiumAmount::check(amount); !refusal.empty()) {
      ui().messageBox({kHinweis, refusal, Buttons::Ok, MessageIcon::Exclamation, 0});
      setFocus(kBetrag);
      return;
    }
    if (mode_ == FreePremiumAmount::Mode::Change &&
        ui().messageBox({kHinweis, FreePremiumAmount::changeQuestion(amount), Buttons::YesNo, MessageIcon::Question,
                         0}) != fw::Answer::Yes) {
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

void FreePremiumDialog::onCloseRequest() { finish(false); }

void FreePremiumDialog::finish(bool ok) {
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
