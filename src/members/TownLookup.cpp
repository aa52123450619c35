#include "members/TownLookup.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "members/LookupTable.h"

namespace zev::members {
namespace {

// The first three characters of a text (UTF-8 aware enough for codes).
std::string firstThree(std::string_view s) { return std::string(s.substr(0, std::min<size_t>(3, s.size()))); }

}  // namespace

Result<TownLookup::Outcome> TownLookup::find(xbase::WorkArea& zevplz, xbase::WorkArea* tabelle,
                                             std::string_view cPlz, std::string_view cLand, std::string_view cOrt,
                                             bool lChanged) const {
  Outcome out;
  const std::string plz(trim(cPlz));
  if (!trim(cLand).empty() || plz.empty() || !settings_.lOrtAusPlz) return out;
  out.consulted = true;

  data::KeptPosition keep(zevplz);
  ZEV_RETURN_IF_ERROR(zevplz.setOrder("IPLZ"));
  auto found = zevplz.seek(xbase::SeekKey::ofText(utf8ToCp850(padRight(plz, 5))));
  if (!found) return found.status();
  if (!*found) {
    // The place code of whatever postcode follows in the directory belongs
    // to another town: ALORT stays empty.
    out.message = "PLZ >" + plz + "< unbekannt.";
    return out;
  }
  out.found = true;
  auto oname = zevplz.getText("ONAME");
  if (!oname) return oname.status();
  auto alort = zevplz.getText("ALORT");
  if (!alort) return alort.status();
  out.alort = std::string(trim(*alort));
  if (lChanged || trim(cOrt).empty()) {
    std::string ort(trim(*oname));
    if (settings_.lOrtMitZusatz) {
      auto zusatz = zevplz.getText("OZUSATZ");
      if (!zusatz) return zusatz.status();
      std::string_view z = trim(*zusatz);
      if (!z.empty()) ort += (z.front() == ',' ? "" : " ") + std::string(z);
    }
    out.ort = ort;
    out.replaceOrt = true;
  }
  if (settings_.lRbrAusPlz && tabelle) {
    auto rbr = LookupTable::find(*tabelle, "ZRBR", plz);
    if (!rbr) return rbr.status();
    if (!*rbr) {
      rbr = LookupTable::find(*tabelle, "ZRBR", "00000");
      if (!rbr) return rbr.status();
    }
    out.rbr = firstThree(rbr->value_or(std::string()));
  }
  return out;
}

}  // namespace zev::members
