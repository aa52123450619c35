// A scheduled address change of a member (table ADRNEU, order IMIADRNE on
// MITGNR, one per member; window ANEW_M11 "Zukünftige Adresse"). The start
// of the program applies it once WIRKSAM has come.
//
//   FutureAddressEntry e = FutureAddress::propose(mitglied);   // a new row
//   Status s = FutureAddress::checkSave(e, lUpd);
//
// A new row applies to the second person and the insurance too, has an
// empty street and supplement, and takes telephone text, numbers and
// e-mail of the member. Saving needs the right ("Nicht berechtigt !") and
// a date ("Bitte geben Sie ein gültiges Datum ein !").
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct FutureAddressEntry {
  Date wirksam;
  bool pers2 = true, rsv = true;
  std::string stradr, zuadr, plzadr, ortadr;
  std::string telfax, telpriv, teldi, faxnr, handynr, emailadr;
  std::string staat, beruf, kznadel;
};

class FutureAddress {
 public:
  static constexpr const char* kNoRight = "Nicht berechtigt !";
  static constexpr const char* kNoDate = "Bitte geben Sie ein gültiges Datum ein !";

  static FutureAddressEntry propose(const xbase::WorkArea& mitglied);
  static Status checkSave(const FutureAddressEntry& e, bool lUpd);
};

}  // namespace zev::members
