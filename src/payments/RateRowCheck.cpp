#include "payments/RateRowCheck.h"

#include "base/StringUtil.h"

namespace zev::payments {

std::string RateRowCheck::className(char art) {
  switch (art) {
    case 'G': return "Gebührenklasse";
    case 'R': return "Prämienklasse";
    default: return "Beitragsklasse";
  }
}

RateRowCheck RateRowCheck::run(char art, std::string_view klasse, Money betrag, Date gueltigVon,
                               bool shortMembershipAccepted) {
  RateRowCheck c;
  auto stop = [&](Field f, std::string m) {
    c.kind = Kind::Stop;
    c.field = f;
    c.message = std::move(m);
    return c;
  };
  std::string k(trim(klasse));
  if (k.empty()) return stop(Field::Klasse, className(art) + " fehlt");
  if (art == 'B' && toUpperAscii(k) == "KM" && !shortMembershipAccepted) {
    c.kind = Kind::AskShortMembership;
    c.field = Field::Klasse;
    c.message =
        "Beitragsklasse >KM< steht für eine Kurzmitgliedschaft.\r\nWenn Sie das nicht wollen, wählen Sie bitte eine "
        "andere Beitragsklasse.\r\nWollen Sie >KM< einrichten?";
    return c;
  }
  if (betrag <= Money()) return stop(Field::Betrag, "Betrag muß größer Null sein !");
  if (gueltigVon.isEmpty()) return stop(Field::Datum, "Datumsangabe fehlt");
  return c;
}

}  // namespace zev::payments
