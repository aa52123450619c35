#include "lists/ListType.h"

#include <algorithm>

namespace zev::lists {

const std::vector<ListType>& listTypes() {
  // The e-mail list gets its own work-table letters: "EM" (the first two
  // letters of its type code) would be the EMA list's table, which an open
  // EMA preview may still hold.
  static const std::vector<ListType> types = {
      {ListKind::Members, 1011, "Mitgliederliste", "MI", "MITGLIST.RRW", 15, "Mitgliederliste", "MI"},
      {ListKind::Ema, 1012, "EMA-Liste", "EMA", "EMALISTE.RRW", 16, "EMA-Liste", "EM"},
      {ListKind::Rsv, 1013, "Rechtsschutzliste", "RSV", "RSLISTE.RRW", 17, "Rechtsschutzliste", "RS"},
      {ListKind::Email, 1014, "Liste Email-Adressen", "EMAIL", "EMAIL.RRW", 53, "Mailing-Liste", "ML"},
      {ListKind::Notes, 1015, "Hinweisliste", "HINWEIS", "HWLISTE.RRW", 76, "Hinweisliste", "HI"},
      {ListKind::Places, 1016, "Mitgliedshäufigkeit nach Orten", "PLZ", "MIJEORT.RRW", 93, "Mitglieder nach PLZ", ""},
      {ListKind::SecondPersons, 1017, "Liste 2. Person", "2P", "MITGLIST.RRW", 15, "Mitgliederliste", "2P"},
      {ListKind::Komfort, 1018, "Liste Komfortschutzbrief", "KS", "RSLISTE.RRW", 17, "Rechtsschutzliste", "KS"},
  };
  return types;
}

const ListType& listTypeOf(ListKind kind) {
  for (const auto& t : listTypes())
    if (t.kind == kind) return t;
  return listTypes().front();
}

const ListType* listTypeByRadio(int radio) {
  for (const auto& t : listTypes())
    if (t.radio == radio) return &t;
  return nullptr;
}

bool walksMembers(ListKind kind) {
  return kind == ListKind::Members || kind == ListKind::Ema || kind == ListKind::Rsv || kind == ListKind::Email ||
         kind == ListKind::Komfort;
}

std::vector<std::string> listLayouts() {
  std::vector<std::string> out;
  for (const ListType& t : listTypes())
    if (std::find(out.begin(), out.end(), t.layout) == out.end()) out.push_back(t.layout);
  return out;
}

}  // namespace zev::lists
