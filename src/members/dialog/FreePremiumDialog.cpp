#include "members/dialog/FreePremiumDialog.h"

#include "framework/MaskedField.h"

namespace zev::members {

namespace {
constexpr const char* kHinweis = "Hinweis";
}

FreePremiumDialog::FreePremiumDialog(fw::Application& app, fw::Dialog* opener, FreePremiumAmount::Mode mode,
                                     Money shown)
    : AmountDialog(app, "XKLASSE_M11", opener, kBetrag, shown), mode_(mode) {
  setCaptionText(FreePremiumAmount::kTitle);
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

void FreePremiumDialog::onCommand(int id, int notifyCode) {
  // OK on an amount only shown closes the window like Cancel.
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK && mode_ == FreePremiumAmount::Mode::Show) {
    finish(false);
    return;
  }
  AmountDialog::onCommand(id, notifyCode);
}

bool FreePremiumDialog::accepts(Money amount) {
  if (std::string refusal = FreePremiumAmount::check(amount); !refusal.empty()) {
    ui().messageBox({kHinweis, refusal, Buttons::Ok, MessageIcon::Exclamation, 0});
    return false;
  }
  return mode_ != FreePremiumAmount::Mode::Change ||
         ui().messageBox({kHinweis, FreePremiumAmount::changeQuestion(amount), Buttons::YesNo, MessageIcon::Question,
                          0}) == fw::Answer::Yes;
}

}  // namespace zev::members
