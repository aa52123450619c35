#include "members/dialog/ClassXAmountDialog.h"

#include "framework/MaskedField.h"
#include "members/MemberTexts.h"

namespace zev::members {

ClassXAmountDialog::ClassXAmountDialog(fw::Application& app, fw::Dialog* opener, Money amount)
    : AmountDialog(app, "BEITRAG_X", opener, kBetrag, amount) {
  setCaptionText(texts::kKlasseXTitel);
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

bool ClassXAmountDialog::accepts(Money amount) {
  if (amount < Money()) {
    ui().messageBox({texts::kHinweis, texts::kNegativerBeitrag, Buttons::Ok, MessageIcon::Exclamation, 0});
    return false;
  }
  return true;
}

}  // namespace zev::members
