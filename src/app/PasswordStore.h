// The association's three passwords in ZEVSTAM2 (CW1 "Geschäftsleitung",
// CW2 "Buchhaltung", CW3 "Anwendung"), one row per association number and
// mandant: reading the row the prompt checks against, and changing a
// password for every mandant of the association at once.
#pragma once

#include <cstdint>
#include <string>

#include "base/Status.h"
#include "common/PasswordCodec.h"
#include "data/AppData.h"

namespace zev::app {

class PasswordStore {
 public:
  // Field of a password kind (1..3): "CW1", "CW2", "CW3".
  static std::string fieldOf(int kind);

  PasswordStore(data::AppData& data, const common::PasswordCodec& codec, int mode)
      : data_(data), codec_(codec), mode_(mode) {}

  // The stored value the prompt checks: the row of the mandant named by the
  // first character of the current member number, else the first row of
  // the association. NotFound when the association has no row.
  Result<std::string> storedForPrompt(const std::string& cVnr, const std::string& cMitgnr, int kind);
  // The stored value of the association's first row.
  Result<std::string> storedForAssociation(const std::string& cVnr, int kind);
  // Whether a typed text matches a stored value in the storage mode.
  bool matches(const std::string& stored, const std::string& typed) const {
    return codec_.matches(mode_, stored, typed);
  }
  // PasswordAdministrationDialog's check of the old password.
  bool oldPasswordMatches(const std::string& stored, const std::string& typedOld) const;
  // Writes the new password into every row of the association (the whole
  // table locked while it writes). Locked when the table cannot be locked.
  Status changeForAssociation(const std::string& cVnr, int kind, const std::string& newPassword);
  // Clears all three passwords of every row of the association (storage
  // mode 2 at every start), each row under its record lock.
  Status clearForAssociation(const std::string& cVnr);

 private:
  // Reads field `kind` of the row found by `key` (exact first, then the key's association part).
  Result<std::string> read(const std::string& exactKey, const std::string& cVnr, int kind);

  data::AppData& data_;
  const common::PasswordCodec& codec_;
  int mode_;
};

}  // namespace zev::app
