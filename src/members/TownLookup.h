// The town lookup of the member's address: the postcode is sought in the
// postcode directory ZEVPLZ (order IPLZ). Only when LAND is empty, the
// postcode is not empty and the setting "Orte anhand der PLZ ermitteln" is
// on.
//
//   TownLookup lookup(settings);
//   auto r = lookup.find(*zevplz, tabelle, "10115", currentOrt, lPlzOrOrtChanged);
//   if (r->found) { ORT = r->ort; ALORT = r->alort; if (r->rbr) RBR = *r->rbr; }
//   else if (!r->message.empty()) notice(r->message);   // ALORT becomes ""
//
// Found: when the postcode or town changed or the town is empty, the town
// becomes ONAME (with UPD22: ONAME + " " + OZUSATZ, no blank before a ","),
// ALORT is copied; with UPD19 the adviser code is the first three characters
// of TABELLE "ZRBR"+postcode, or of "ZRBR"+"00000" when that row is missing.
// Not found: "PLZ >" + postcode + "< unbekannt." and ALORT is left empty
// (never the place code of a neighbouring postcode).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "members/MemberSettings.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class TownLookup {
 public:
  struct Outcome {
    bool consulted = false;  // the directory was asked (LAND empty, postcode set, setting on)
    bool found = false;
    std::string ort;         // town for ORT (only when found and it is to be replaced)
    bool replaceOrt = false; // ORT is to be set to `ort`
    std::string alort;       // ALORT: the place code, "" when not found
    std::optional<std::string> rbr;  // adviser code when UPD19 is on and the postcode was found
    std::string message;     // "PLZ >…< unbekannt." when not found
  };

  explicit TownLookup(const MemberSettings& settings) : settings_(settings) {}

  // zevplz: the postcode directory; tabelle: may be nullptr when UPD19 is off.
  // cLand: LAND of the member; lChanged: postcode or town changed in this
  // edit. The areas' orders and records are restored.
  Result<Outcome> find(xbase::WorkArea& zevplz, xbase::WorkArea* tabelle, std::string_view cPlz,
                       std::string_view cLand, std::string_view cOrt, bool lChanged) const;

 private:
  MemberSettings settings_;
};

}  // namespace zev::members
