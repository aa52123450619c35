// Writes fields of one member record the way the companion dialogs do
// after their own record is saved: the member is sought by number (order
// IMITGNR), locked without waiting, written, committed and unlocked. The
// member table's order and record are restored.
//
//   Status s = LockedMemberWrite::run(mitglied, "1000042", [](xbase::WorkArea& m) {
//     return m.putLogical("PERS2", true);
//   });
//   if (!s.isOk()) notice(s.message());   // the text says which: gone or locked
//
// A member that is not there gives `goneText` (default "Mitglied >…<
// bereits gelöscht !!! "), a member locked elsewhere `lockedText`
// (default "Mitglieds-Datensatz bereits gesperrt. "); nothing is written
// then. A failed write is reverted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class LockedMemberWrite {
 public:
  static std::string goneText(std::string_view cMitgnr);
  static constexpr const char* kLockedText = "Mitglieds-Datensatz bereits gesperrt. ";

  static Status run(xbase::WorkArea& mitglied, std::string_view cMitgnr,
                    const std::function<Status(xbase::WorkArea&)>& write,
                    std::optional<std::string> goneText = std::nullopt, std::string lockedText = kLockedText);
};

}  // namespace zev::members
