#include "letters/FactsFromTables.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "letters/OrderLookup.h"

namespace zev::letters {
namespace {

Result<std::string> text(const xbase::WorkArea& area, std::string_view field) {
  if (area.fieldIndex(field) < 0) return std::string();
  auto v = area.getText(field);
  if (!v) return v.status();
  return std::string(trim(*v));
}

}  // namespace

Result<AssociationFacts> readAssociationFacts(xbase::WorkArea& zevstam1, xbase::WorkArea& zevstam2,
                                              xbase::WorkArea* zevsepa, std::string_view vnr,
                                              std::string_view mandant) {
  AssociationFacts a;
  a.number = std::string(trim(vnr));
  a.mandant = std::string(trim(mandant));
  a.heirs = data::AssociationVariant(a.number).heirsSalutation();

  ZEV_RETURN_IF_ERROR(zevstam1.goTop());
  if (zevstam1.eof()) return Status::notFound("Der Vereinsstamm ZEVSTAM1 ist leer.");
  for (int n = 0; n < 5; ++n) {
    auto y = text(zevstam1, "JH" + std::to_string(n));
    if (!y) return y.status();
    a.years[static_cast<size_t>(n)] = std::move(*y);
  }
  auto upd24 = text(zevstam1, "UPD24");
  if (!upd24) return upd24.status();
  a.maskIban = *upd24 == "J";

  auto found = seekKeyedBy(zevstam2, "ZEVNR", utf8ToCp850(padRight(a.number, 2) + (a.mandant.empty() ? " " : a.mandant)));
  if (!found) return found.status();
  if (!*found) return Status::notFound("Keinen Eintrag für Verein >" + a.number + a.mandant + "< in ZEVSTAM2 gefunden.");
  struct Read {
    std::string* out;
    const char* field;
  } reads[] = {{&a.name, "ZEVNAM"},    {&a.office, "ZEVGST"}, {&a.street, "STRASSE"}, {&a.postcode, "PLZ"},
               {&a.place, "ORT"},      {&a.taxNumber, "STNR"}};
  for (const auto& r : reads) {
    auto v = text(zevstam2, r.field);
    if (!v) return v.status();
    *r.out = std::move(*v);
  }
  auto picture = text(zevstam2, "MITPIC");
  if (!picture) return picture.status();
  if (!picture->empty()) a.memberPicture = *picture;

  if (zevsepa) {
    auto sepa = seekKeyedBy(*zevsepa, "NRINKASSO", utf8ToCp850("01" + (a.mandant.empty() ? std::string(" ") : a.mandant)));
    if (!sepa) return sepa.status();
    if (*sepa) {
      auto glid = text(*zevsepa, "GLID");
      if (!glid) return glid.status();
      a.creditorId = std::move(*glid);
    }
  }
  return a;
}

Result<ClerkFacts> readClerkFacts(xbase::WorkArea& rechte, std::string_view login, std::string_view clerkCode) {
  ClerkFacts c{std::string(trim(clerkCode)), std::string(trim(login)), {}};
  const std::string user = common::toUpperText(trim(login));
  Status s = rechte.goTop();
  for (; s.isOk() && !rechte.eof(); s = rechte.skip()) {
    auto name = text(rechte, "TEILNEHMER");
    if (!name) return name.status();
    if (common::toUpperText(*name) != user) continue;
    struct Read {
      std::string* out;
      const char* field;
    } reads[] = {{&c.code, "USERKZ"}, {&c.name, "USERNAME"}, {&c.email, "USEREMAIL"}};
    for (const auto& r : reads) {
      auto v = text(rechte, r.field);
      if (!v) return v.status();
      if (!v->empty()) *r.out = std::move(*v);
    }
    return c;
  }
  ZEV_RETURN_IF_ERROR(s);
  return c;
}

}  // namespace zev::letters
