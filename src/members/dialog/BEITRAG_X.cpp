#include "members/dialog/BEITRAG_X.h"

#include "framework/QD_MASKED.h"
#include "members/dialog/MemberDialogTexts.h"

namespace zev::members {

BEITRAG_X::BEITRAG_X(fw::QD_APP& app, fw::QD_WDIALOG* opener, Money amount)
    : QD_WDIALOG(app, "BEITRAG_X", opener), amount_(amount) {
  SetCaptionText(texts::kKlasseXTitel);
  lDisableParent = opener != nullptr;
}

void BEITRAG_X::Declare(fw::DialogLayout& d) {
  d.row().number(kBetrag, "Jahresbeitrag", "@E 9999.99");
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void BEITRAG_X::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  if (fw::QD_MASKED* m = Masked(kBetrag)) m->SetValue(fw::Value(amount_.toDecimal()));
  NotifyControl(kBetrag);
  SetFocus(kBetrag);
}

void BEITRAG_X::OnCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    Money amount;
    if (fw::QD_MASKED* m = Masked(kBetrag)) {
      m->FinishEntry();
      fw::Value v = m->GetValue();
      if (v.isNumber()) amount = Money::fromDecimal(v.number());
    }
    if (amount < Money()) {
      ui().messageBox({texts::kHinweis, texts::kNegativerBeitrag, Buttons::Ok, MessageIcon::Exclamation, 0});
      SetFocus(kBetrag);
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
  QD_WDIALOG::OnCommand(id, notifyCode);
}

void BEITRAG_X::OnCloseRequest() { finish(false); }

void BEITRAG_X::finish(bool ok) {
  if (done_) return;
  done_ = true;
  // The opener is enabled again before it hears the outcome, so that it can
  // go on with its save at once.
  auto okCall = onOk;
  auto cancelCall = onCancel;
  Money amount = amount_;
  Destroy();
  if (ok && okCall) okCall(amount);
  if (!ok && cancelCall) cancelCall();
}

}  // namespace zev::members
