// What the shared table-bound functions read of the application object:
// the association, the clerk, the mandant codes and the current member. The
// main window fills it from its members at start (and keeps cMitgnr
// current); a batch tool or a test fills it by hand.
#pragma once

#include <string>
#include <vector>

#include "data/AssociationVariant.h"

namespace zev::common {

struct AppFacts {
  std::string cVnr;                // association number, two characters
  bool lMieter = true;             // tenants' variant (false: landlords')
  std::string cSb;                 // the clerk's short code
  std::string cUserid;             // the network user name
  bool lSachbKurz = true;          // SACHB holds the short clerk code (else the user id)
  std::vector<std::string> cMDT;   // mandant codes of the association's ZEVSTAM2 rows, in table order
  std::string cMitgnr;             // the current member number
  std::string sMitpic;             // the member-number picture

  // The rules of the association.
  data::AssociationVariant variant() const { return data::AssociationVariant(cVnr, !lMieter); }
};

}  // namespace zev::common
