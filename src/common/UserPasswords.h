// A user's own password in RECHTE (field PASSWORT): a salted PBKDF2 hash in
// text form, never the password itself. With it a person may work under
// that user's name from another login (ZEV_USER). The clerk sets it in the
// password administration, an administrator with `zevdb benutzerpasswort`.
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Status.h"
#include "common/PasswordCodec.h"
#include "xbase/WorkArea.h"

namespace zev::common {

class UserPasswords {
 public:
  // Positions `rechte` on the user's row (TEILNEHMER, the whole name without
  // regard to case); false when there is none.
  static Result<bool> findUser(xbase::WorkArea& rechte, const std::string& user);
  // The stored value of the user's row ("" when none is set). NotFound when
  // the table has no row for the user or no field PASSWORT.
  static Result<std::string> storedFor(xbase::WorkArea& rechte, const std::string& user);
  // Stores the hash of `newPassword` (an empty password clears it) in the
  // user's row under its record lock and stamps UPDATE with `today`.
  static Status change(xbase::WorkArea& rechte, const std::string& user, const std::string& newPassword,
                       const PasswordCodec& codec, Date today);
};

}  // namespace zev::common
