// The member's old addresses (table ADROLD, order IMIADRO on MITGNR +
// DTOS(ADRDAT); window AOLD_M11 "Alte Adressen").
//
//   OldAddressEntry e = OldAddress::propose(mitglied, today);   // the member's current address
//   Status s = OldAddress::save(adrold, mitglied, nr, e, right, clerk, today);
//   Status c = OldAddress::clearWhenNoneLeft(adrold, mitglied, nr);
//
// Saving needs the right to change data ("Nicht berechtigt !") and a date
// ("Bitte geben Sie ein Datum ein !"); the row of the member and that date
// is written (a new row when there is none, or the row named by `record`),
// then the member gets LEINZA = the date and the clerk stamp (a locked
// member: "Datensatz kann nicht gespeichert werden !" CR LF "Bitte noch
// einmal speichern !").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct OldAddressEntry {
  Date adrdat;
  std::string stradr, zuadr, plzadr, ortadr, adrgrund;
};

class OldAddress {
 public:
  static constexpr const char* kNoRight = "Nicht berechtigt !";
  static constexpr const char* kNoDate = "Bitte geben Sie ein Datum ein !";
  static constexpr const char* kMemberLocked = "Datensatz kann nicht gespeichert werden !\r\nBitte noch einmal speichern !";

  // Today and the member's STRASSE, ZUADRESSE, PLZ, ORT.
  static OldAddressEntry propose(const xbase::WorkArea& mitglied, Date today);
  // record: the ADROLD row chosen in the list (0: the member's row of that
  // date, or a new one). Returns the record number written.
  static Result<uint32_t> save(xbase::WorkArea& adrold, xbase::WorkArea& mitglied, std::string_view cMitgnr,
                               const OldAddressEntry& e, bool lUpd, std::string_view clerk, Date today,
                               uint32_t record = 0);
  // When the member has no ADROLD row left, its LEINZA is cleared.
  static Status clearWhenNoneLeft(xbase::WorkArea& adrold, xbase::WorkArea& mitglied, std::string_view cMitgnr);
};

}  // namespace zev::members
