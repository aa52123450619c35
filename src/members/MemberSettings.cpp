#include "members/MemberSettings.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/AssociationVariant.h"
#include "data/KeptPosition.h"

namespace zev::members {
namespace {

// A text field, trimmed; "" when the table has no such field.
std::string text(const xbase::WorkArea& a, std::string_view field) {
  if (a.fieldIndex(field) < 0) return {};
  auto v = a.getText(field);
  return v ? std::string(trim(*v)) : std::string();
}

bool yes(const xbase::WorkArea& a, std::string_view field) { return text(a, field) == "J"; }

int number(const xbase::WorkArea& a, std::string_view field) {
  if (a.fieldIndex(field) < 0) return 0;
  auto v = a.getDecimal(field);
  return v ? static_cast<int>(v->rescaled(0).units()) : 0;
}

}  // namespace

Result<MemberSettings> MemberSettings::read(xbase::WorkArea& zevstam1, xbase::WorkArea& zevstam2,
                                            const std::string& cVnrFallback) {
  MemberSettings s;
  {
    data::KeptPosition keep(zevstam1);
    ZEV_RETURN_IF_ERROR(zevstam1.setOrder(0));
    ZEV_RETURN_IF_ERROR(zevstam1.goTop());
    s.cVnr = cVnrFallback;
    if (!zevstam1.eof()) {
      ZEV_ASSIGN_OR_RETURN(data::AssociationVariant variant, data::AssociationVariant::read(zevstam1));
      if (!variant.number().empty()) s.cVnr = variant.number();
      s.cZevKz = text(zevstam1, "ZEVKZ");
      s.lMieter = !variant.isLandlords();
      if (zevstam1.fieldIndex("PLZ") >= 0) {
        auto plz = zevstam1.getLogical("PLZ");
        if (plz) s.lOrtAusPlz = *plz;
      }
      s.lOrtMitZusatz = yes(zevstam1, "UPD22");
      s.lNummerVorschlagen = text(zevstam1, "UPD02") != "N";
      s.lVermieterVorschlagen = text(zevstam1, "UPD14") != "N";
      s.lPasswortVorLoeschen = yes(zevstam1, "UPD03");
      s.lRbrAusPlz = yes(zevstam1, "UPD19");
      s.lPinErzeugen = yes(zevstam1, "UPD25");
      s.nPinVon = number(zevstam1, "PINVON");
      s.nPinBis = number(zevstam1, "PINBIS");
      s.nPosBtgAb = number(zevstam1, "POSBTGAB");
      s.cBklKurzm = text(zevstam1, "BKLKURZM");
      s.cBklSchuldn = text(zevstam1, "BKLSCHULDN");
      s.cTxtSchuldn = text(zevstam1, "TXTSCHULDN");
      s.cJH0 = text(zevstam1, "JH0");
      s.cJH1 = text(zevstam1, "JH1");
      s.cJH2 = text(zevstam1, "JH2");
      s.cJH3 = text(zevstam1, "JH3");
      s.cJH4 = text(zevstam1, "JH4");
    }
  }
  data::KeptPosition keep(zevstam2);
  ZEV_RETURN_IF_ERROR(zevstam2.setOrder("IZEVNR"));
  auto found = zevstam2.seek(xbase::SeekKey::ofText(utf8ToCp850(s.cVnr)));
  if (!found) return found.status();
  bool first = true;
  while (*found && !zevstam2.eof() && text(zevstam2, "ZEVNR") == s.cVnr) {
    if (first) {
      if (std::string pic = text(zevstam2, "MITPIC"); !pic.empty()) s.sMitpic = pic;
      first = false;
    }
    s.cMDT.push_back(text(zevstam2, "MDT"));
    ZEV_RETURN_IF_ERROR(zevstam2.skip(1));
  }
  return s;
}

std::string MemberSettings::mandantOf(std::string_view cMitgnr) const { return common::mandantOf(cMitgnr, cMDT); }

std::string MemberSettings::newPin(uint64_t random) const {
  if (!lPinErzeugen) return {};
  auto clamp = [](int v) { return static_cast<uint64_t>(std::min(std::max(v, 0), 999999)); };
  uint64_t low = clamp(nPinVon), high = clamp(nPinBis);
  if (low > high) std::swap(low, high);
  return padLeft(std::to_string(low + random % (high - low + 1)), 6, '0');
}

}  // namespace zev::members
