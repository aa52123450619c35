// The member dialog's commands for the member's other records: the future
// and old addresses (102, 103), the consultations (109), the telephone data
// (1125) and the separate mailing address (3031). Each needs a member shown
// and the dialog viewing; the windows disable the member dialog while open.
#include "base/StringUtil.h"
#include "members/dialog/ConsultationDialog.h"
#include "members/dialog/ExtraAddressDialog.h"
#include "members/dialog/FutureAddressDialog.h"
#include "members/dialog/MemberMasterDialog.h"
#include "members/dialog/OldAddressDialog.h"
#include "members/dialog/TelephoneDialog.h"

namespace zev::members {

bool MemberMasterDialog::openMemberRecords(int id) {
  if (id != 102 && id != 103 && id != 109 && id != kCmdTelefon && id != kCmdVersand) return false;
  if (isEditing() || nRecord <= 0 || area()->eof()) {
    ui().beep();
    return true;
  }
  const std::string nr = std::string(trim(field("MITGNR")));
  const int64_t record = nRecord;
  auto showAgain = [this, record] { zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(record)); };
  switch (id) {
    case 109:
      if (auto* dlg = zev_.open<ConsultationDialog>(this, nr)) dlg->onClosed = showAgain;
      return true;
    case kCmdTelefon: {
      std::string name = field("NAME");
      if (!field("VNAME").empty()) name += ", " + field("VNAME");
      if (auto* dlg = zev_.open<TelephoneDialog>(this, *area(), static_cast<uint32_t>(record), false, name))
        dlg->onSaved = showAgain;
      return true;
    }
    case kCmdVersand:
      zev_.open<ExtraAddressDialog>(this, nr);
      return true;
    case 102:
      if (auto* dlg = zev_.open<FutureAddressDialog>(this, nr)) dlg->onClosed = showAgain;
      return true;
    case 103:
      if (auto* dlg = zev_.open<OldAddressDialog>(this, nr)) dlg->onClosed = showAgain;
      return true;
    default:
      return false;
  }
}

}  // namespace zev::members
