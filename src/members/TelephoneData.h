// The telephone data of a member or of the second person (window
// TELEKOM_M11, templates DIALOG_TELE and DIALOG_TELE2P): the four numbers,
// the country code and, for the member, the colour reference, the three
// dispatch choices by e-mail and the numbers taken over into the telephone
// text TELEF; for the second person the e-mail address.
//
//   TelephoneEntry e = TelephoneData::readMember(mitglied);
//   e.take = {true, false, false, true};
//   Status s = TelephoneData::writeMember(mitglied, e, clerk, today);   // record locked by the caller
//
// Saving the member: VSNEWS, VSZEITUNG, VSDOKUMENT become "J" when "J" was
// entered, else "N"; TAKEIT holds one "1"/"0" per number (private,
// business, fax, mobile); when at least one is ticked, TELEF is the ticked
// numbers in that sequence, each trimmed and followed by two blanks; with
// none ticked TELEF stays.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct TelephoneEntry {
  std::string privat, dienst, fax, mobil;  // TELPRIV/TEL2PRIV, TELDI/TEL2DI, FAXNR/FAX2NR, HANDYNR/HANDY2NR
  std::string land;                        // LAND / LAND2
  // Member only.
  std::string farbenref;
  std::string vsnews, vszeitung, vsdokument;
  std::array<bool, 4> take{};
  // Second person only.
  std::string email;
};

class TelephoneData {
 public:
  // A dispatch choice as shown and stored: "J" stays "J", anything else
  // (blank included) is "N"; lower case counts as upper case.
  static std::string dispatchFlag(std::string_view typed);
  // TAKEIT of the four check boxes: "1001" for private and mobile.
  static std::string takeItCode(const std::array<bool, 4>& take);
  // The check boxes of a stored TAKEIT (missing places are unticked).
  static std::array<bool, 4> takesOf(std::string_view takeit);
  // The telephone text of the ticked numbers; nullopt when none is ticked
  // (TELEF then stays as it is).
  static std::optional<std::string> telephoneText(const TelephoneEntry& e);
  // True when any number, the e-mail (second person) or the country code
  // is filled: the caption "Telefon u.a." is then drawn in blue.
  static bool anyFilled(const TelephoneEntry& e);

  static TelephoneEntry readMember(const xbase::WorkArea& mitglied);
  static TelephoneEntry readSecondPerson(const xbase::WorkArea& miperson);
  // Write the current (locked) record and stamp GUELTIG and SACHB; the
  // caller commits.
  static Status writeMember(xbase::WorkArea& mitglied, const TelephoneEntry& e, std::string_view clerk, Date today);
  static Status writeSecondPerson(xbase::WorkArea& miperson, const TelephoneEntry& e, std::string_view clerk,
                                  Date today);
};

}  // namespace zev::members
