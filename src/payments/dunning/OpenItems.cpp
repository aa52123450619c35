#include "payments/dunning/OpenItems.h"

#include "base/StringUtil.h"

namespace zev::payments::dunning {

Result<std::vector<OpenItem>> openItems(const std::string& nr, const DunningAmounts& a, Money total, int year,
                                        const OpenItemCaptions& captions) {
  std::vector<OpenItem> items;
  auto add = [&](std::string text, Money m) {
    if (!m.isZero()) items.push_back({std::move(text), m});
  };
  add("Aufnahmegebühr", a.admission);
  add("Mahngebühr(en)", a.dunning);
  add(captions.fee1, a.fee1);
  add(captions.fee2, a.fee2);
  add("Spezielle Kosten", a.special);
  const Money older = a.dues1 + a.dues2 + a.dues3;
  add(older < Money() ? "Guthaben Vorjahr(e)" : "Rückstände Vorjahr(e)", older);
  add("Rechtsschutzprämie(n)", a.premiums);
  add("Beitrag " + std::to_string(year), a.dues);
  if (items.size() >= 2) items.push_back({"Summe", total});
  if (items.size() > 9) return Status::invalid("Mehr als 9 offene Posten bei Mitglied >" + nr + "<");
  return items;
}

std::string payerName(const std::string& surname, const std::string& firstName, bool firstNameFirst) {
  const std::string s(trim(surname)), f(trim(firstName));
  if (f.empty()) return s;
  std::string name = firstNameFirst ? f + " " + s : s + ", " + f;
  size_t chars = 0;
  for (char c : name)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  if (chars > 40) {
    // One letter of the first name (a whole UTF-8 character).
    size_t n = 1;
    const auto c = static_cast<unsigned char>(f[0]);
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    name = s + ", " + f.substr(0, n) + ".";
  }
  return name;
}

}  // namespace zev::payments::dunning
