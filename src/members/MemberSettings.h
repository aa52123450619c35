// The association settings that govern the member record, read once from
// the association master ZEVSTAM1 and the association rows of ZEVSTAM2.
//
//   auto s = MemberSettings::read(*zevstam1, *zevstam2, "01");
//   MemberNumberFormat f = s->numberFormat();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "members/MemberNumberFormat.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct MemberSettings {
  std::string cVnr;          // association number (ZEVSTAM1.ZEVNR, else the one given)
  std::string cZevKz;        // ZEVKZ, the association short code
  bool lMieter = true;       // tenants' variant (INFO is not "H&G")
  std::string sMitpic = "9999999";  // MITPIC of the association's first ZEVSTAM2 row
  std::vector<std::string> cMDT;    // mandant codes (MDT of the association's ZEVSTAM2 rows)
  bool lOrtAusPlz = false;   // PLZ: fill the town from the postcode directory
  bool lOrtMitZusatz = false;  // UPD22 "J": the town includes OZUSATZ
  bool lNummerVorschlagen = true;  // UPD02 not "N": propose new member numbers
  bool lVermieterVorschlagen = true;  // UPD14 not "N": propose new landlord numbers
  bool lPasswortVorLoeschen = false;  // UPD03 "J": password before deleting a member
  bool lRbrAusPlz = false;   // UPD19 "J": adviser code from the postcode
  bool lPinErzeugen = false; // UPD25 "J": PIN for new members
  int nPinVon = 0, nPinBis = 0;
  int nPosBtgAb = 0;         // POSBTGAB
  std::string cBklKurzm;     // BKLKURZM
  std::string cBklSchuldn, cTxtSchuldn;  // BKLSCHULDN, TXTSCHULDN
  std::string cJH0, cJH1, cJH2, cJH3, cJH4;  // year texts

  // Reads the first ZEVSTAM1 record and the ZEVSTAM2 rows of the
  // association (order IZEVNR). Positions of both areas are restored.
  static Result<MemberSettings> read(xbase::WorkArea& zevstam1, xbase::WorkArea& zevstam2,
                                     const std::string& cVnrFallback = {});

  MemberNumberFormat numberFormat() const { return MemberNumberFormat(cVnr, sMitpic); }
  // The mandant of a member number (CHECKMANDANT): its first character when
  // that is one of the association's mandant codes, else "".
  std::string mandantOf(std::string_view cMitgnr) const;
  // The PIN of a newly admitted member when UPD25 asks for one: a number
  // from PINVON to PINBIS (a reversed range is read the other way round,
  // both ends kept within 0..999999), zero-padded to six digits; "" when no
  // PIN is to be made. `random` is any non-negative random number.
  std::string newPin(uint64_t random) const;
};

}  // namespace zev::members
