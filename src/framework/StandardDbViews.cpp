#include "framework/StandardDbViews.h"

#include "base/StringUtil.h"
#include "data/AppData.h"
#include "data/DataTexts.h"
#include "data/KeptPosition.h"
#include "framework/LookupTypes.h"
#include "xbase/WorkArea.h"

namespace zev::fw {
namespace {

using C = BrowseColumn;

// A stored selection list of one kind.
Result<DbViewSpec> queries(const DbViewRequest& r, const std::string& kind, std::string title) {
  auto t = StandardDbViews::openTable(r, r.data.cQUERIES);
  if (!t) return t.status();
  DbViewSpec s;
  s.title = std::move(title);
  s.table = *t;
  s.order = StandardDbViews::orderOf(s.table, "IQUNAMQ");
  s.columns = {C::field("QNAME", "Name Selektion", 220), C::field("SACHB", "Benutzer", 110)};
  s.colSort = {{1, s.order}};
  s.scope = {Value(kind), Value(kind)};
  s.seekPrefix = kind;
  s.maintainable = true;
  return s;
}

// Dues, fees or premiums: BEITRAG rows of one kind.
Result<DbViewSpec> contributions(const DbViewRequest& r, const std::string& kind, std::string title,
                                 std::string code) {
  auto t = StandardDbViews::openTable(r, r.data.cBEITRAG);
  if (!t) return t.status();
  DbViewSpec s;
  s.title = std::move(title);
  s.table = *t;
  s.order = StandardDbViews::orderOf(s.table, "IAKBEITR");
  s.columns = {C::field("ART", "Typ", 40), C::field("KLASSE", "Klasse", 55),
               C::field("BETRAG", "Betrag", 80, 'N').withPicture("@E 99999.99"), C::field("BTEXT", "Info", 180),
               C::field("GUELTIGVON", "Gültig ab", 85, 'D')};
  s.colSort = {{2, s.order}};
  s.scope = {Value(kind), Value(kind)};
  s.seekPrefix = kind;
  s.code = std::move(code);
  s.maintainable = true;
  return s;
}

// A small table shown whole in one order.
Result<DbViewSpec> plain(const DbViewRequest& r, const std::string& name, std::string title, const std::string& tag,
                         std::vector<BrowseColumn> columns, std::string code = {}) {
  auto t = StandardDbViews::openTable(r, name);
  if (!t) return t.status();
  DbViewSpec s;
  s.title = std::move(title);
  s.table = *t;
  s.order = StandardDbViews::orderOf(s.table, tag);
  s.columns = std::move(columns);
  if (s.order > 0) s.colSort = {{1, s.order}};
  s.initialKey = r.openerValue;
  s.code = std::move(code);
  s.maintainable = true;
  return s;
}

C key(std::string title = "Kürzel") { return C::field("TABNR", std::move(title), 60); }
C text(std::string title = "Tabellentext") { return C::field("TABTEXT", std::move(title), 300); }

}  // namespace

Result<data::SharedTable::Ptr> StandardDbViews::openTable(const DbViewRequest& r, const std::string& name) {
  auto t = data::SharedTable::open(r.data.session(), false, name);
  if (!t || !t->lOK || !t->area()) {
    if (t && t->lOK) t->release();
    return Status::notFound(data::DataTexts::nachricht(7) + name);
  }
  return t;
}

int StandardDbViews::orderOf(const data::SharedTable::Ptr& table, const std::string& tag) {
  xbase::WorkArea* a = table ? table->area() : nullptr;
  if (!a) return 0;
  for (size_t i = 1; i <= a->orderCount(); ++i)
    if (equalsIgnoreCase(a->orderAt(static_cast<int>(i))->tagName(), tag)) return static_cast<int>(i);
  return 0;
}

Result<DbViewSpec> StandardDbViews::lookupView(const DbViewRequest& r, const std::string& code, std::string title,
                                          std::vector<BrowseColumn> columns) {
  auto t = openTable(r, r.data.cTABELLE);
  if (!t) return t.status();
  std::string typ = toUpperAscii(trim(code));
  typ.resize(4, ' ');  // TYP is four characters wide
  DbViewSpec s;
  s.title = title.empty() ? LookupTypes::title(code) : std::move(title);
  if (s.title.empty()) s.title = std::string(trim(code));
  s.table = *t;
  s.order = orderOf(s.table, "ITYP");
  int byText = orderOf(s.table, "ITABTAB");
  s.columns = std::move(columns);
  s.colSort = {{1, s.order}};
  if (byText > 0 && s.columns.size() > 1) s.colSort.push_back({2, byText});
  s.scope = {Value(std::string(trim(typ))), Value(std::string(trim(typ)))};
  s.seekPrefix = typ;
  if (r.openerValue.isText() && !trim(r.openerValue.text()).empty())
    s.initialKey = Value(typ + std::string(trim(r.openerValue.text())));
  s.code = std::string(trim(typ));
  s.maintainable = true;
  return s;
}

void StandardDbViews::addTo(DbViewRegistry& reg) {
  auto lookup = [](std::string code, std::vector<BrowseColumn> cols, std::string title = {}) {
    return [code, cols, title](const DbViewRequest& r) { return lookupView(r, code, title, cols); };
  };
  auto byFilter = [](const DbViewRequest& r) { return lookupView(r, r.cFilter, {}, {key(), text()}); };
  reg.registerView(3, lookup("ZWEG", {key("Kontoart"), text("Kontobezeichnung"), C::field("TABZUSATZ", "Ext. Konto", 150)}));
  reg.registerView(4, lookup("BTXT", {key("Zeile"), text("Buchungstext")}));
  reg.registerView(5, byFilter);
  reg.registerView(6, byFilter);
  reg.registerView(7, byFilter);
  reg.registerView(11, lookup("ANRD", {key(), text("Anredeform"), C::field("TABZUSATZ", "Anrede", 200)}));
  reg.registerView(19, lookup("NFRG", {key(), text("Gebührentext")}));
  reg.registerView(46, lookup("ZRBR", {key(), text("Rechtsberater")}));
  reg.registerView(48, lookup("UZGR", {key(), text("Unzustellbarkeitsgrund")}));
  reg.registerView(50, lookup("EMAG", {key(), text("Ergebnis")}));

  reg.registerView(8, [](const DbViewRequest& r) { return contributions(r, "B", LookupTypes::title("BEIT"), "BEIT"); });
  reg.registerView(9, [](const DbViewRequest& r) { return contributions(r, "R", LookupTypes::title("RSPR"), "RSPR"); });
  reg.registerView(14, [](const DbViewRequest& r) { return contributions(r, "G", "Gebühren", "BEIT"); });

  reg.registerView(10, [](const DbViewRequest& r) {
    return plain(r, r.data.cZEVPLZ, "Postleitzahlen (September/2002)", "IPLZ",
                 {C::field("PLZ", "PLZ", 55), C::field("ONAME", "Ort", 200), C::field("OZUSATZ", "Ortszusatz", 160),
                  C::field("ALORT", "Zustellung/Postf.", 110)});
  });
  reg.registerView(13, [](const DbViewRequest& r) { return queries(r, "0", "Standard Selektionen"); });
  reg.registerView(22, [](const DbViewRequest& r) { return queries(r, "1", "Name für Muster Datenexport"); });
  reg.registerView(36, [](const DbViewRequest& r) { return queries(r, "2", "Selektionen Mietspiegel"); });
  reg.registerView(42, [](const DbViewRequest& r) { return queries(r, "3", "Selektionen Rechnungen"); });
  reg.registerView(45, [](const DbViewRequest& r) { return queries(r, "4", "Selektionen für Historie"); });
  reg.registerView(65, [](const DbViewRequest& r) { return queries(r, "5", "Selektionen Beihilfe"); });
  reg.registerView(15, [](const DbViewRequest& r) {
    return plain(r, r.data.cTEXTSTND, LookupTypes::title("TEXT"), "ITXTEXTS",
                 {C::field("TXTNR", "Kennung", 70), C::field("TITEL", "Name Textbaustein", 260),
                  C::field("FORWORD", "WORD", 50, 'L')},
                 "TEXT");
  });
  // The history of one member (the filter), newest first, with the name of
  // each entry's event kind from the catalogue.
  reg.registerView(43, [](const DbViewRequest& r) -> Result<DbViewSpec> {
    auto t = StandardDbViews::openTable(r, r.data.cHISTORIE);
    if (!t) return t.status();
    const std::string nr(trim(r.cFilter));
    DbViewSpec s;
    s.title = "Historie/Ereignis für Mitglieds-Nr. " + nr;
    s.table = *t;
    s.order = StandardDbViews::orderOf(s.table, "IMIHIST");
    const std::string key = padRight(nr, 12);
    s.scope = {Value(key), Value(key)};
    data::AppData* data = &r.data;
    s.columns = {C::field("ID", "Kürzel, ID", 70), C::field("EREIGNIS", "angelegt am", 85, 'D'),
                 C::computed("Funktion", 200,
                             [data](xbase::WorkArea& h) -> Value {
                               if (!data->oProfile || !data->oProfile->area()) return Value(std::string());
                               xbase::WorkArea& p = *data->oProfile->area();
                               data::KeptPosition keep(p);
                               const std::string id = h.getRaw("ID").valueOr("");
                               auto found = p.seek(xbase::SeekKey::ofText(id));
                               if (!found.isOk() || !*found) return Value(std::string());
                               return Value(std::string(trim(p.getText("FUNKTION").valueOr(""))));
                             }),
                 C::field("WERT", "Wert", 75, 'N').withPicture("@E 99999.99"), C::field("BEMERKUNG", "Bemerkung", 240),
                 C::field("SB", "SB", 50)};
    s.maintainable = true;
    return s;
  });
  // The event catalogue of the member history ("Übersicht Ereignisse").
  reg.registerView(66, [](const DbViewRequest& r) {
    return plain(r, r.data.cHPROFILE, "Übersicht Ereignisse", "IIDHPROF",
                 {C::field("ID", "ID", 60), C::field("FUNKTION", "Funktion/Modul", 260),
                  C::field("AKTIV", "aktiv ?", 50)});
  });
  reg.registerView(16, [](const DbViewRequest& r) {
    return plain(r, r.data.cBLZTAB, LookupTypes::title("BLZT"), "IKZBLZTA",
                 {C::field("KZBLZ", "Kürzel", 60), C::field("BLZ", "BLZ", 80), C::field("BANK", "Bankname", 240)},
                 "BLZT");
  });
  // The general bank-code directory, by town (offices included).
  reg.registerView(27, [](const DbViewRequest& r) {
    return plain(r, r.data.cZEVBLZ, "Allgemeine Bankleitzahlen", "IORTBLZ",
                 {C::field("BLZ", "BLZ", 75), C::field("BANKNAME", "Bankname", 240), C::field("ORT", "Ort", 140),
                  C::field("PLZ", "PLZ", 50), C::field("BIC", "BIC", 95), C::field("BLZFOLLOW", "Folge BLZ", 75)});
  });
  reg.registerView(30, [](const DbViewRequest& r) {
    return plain(r, r.data.cPOSTEN, "Rechnungsposten", "IPNRPOST",
                 {C::field("POSTENNR", "Posten", 70), C::field("BEZEICHNG", "Bezeichnung", 240),
                  C::field("BWERT", "Netto", 75, 'N').withPicture("@E 99999.99"),
                  C::field("BWERTBRUTO", "Brutto", 75, 'N').withPicture("@E 99999.99")});
  });
  // The scheduled address changes, positioned at the member of the filter.
  reg.registerView(20, [](const DbViewRequest& r) -> Result<DbViewSpec> {
    auto s = plain(r, r.data.cADRNEU, "Zukünftige Adressen von Mitgliedern", "IMIADRNE",
                   {C::field("MITGNR", "Mitgl.Nr.", 95), C::field("WIRKSAM", "gültig ab", 85, 'D'),
                    C::field("STRADR", "Straße", 200), C::field("PLZADR", "PLZ", 55), C::field("ORTADR", "Ort", 160)});
    if (s && !trim(r.cFilter).empty()) s->initialKey = Value(std::string(trim(r.cFilter)));
    return s;
  });
  // The colour rules of the member dialog.
  reg.registerView(60, [](const DbViewRequest& r) {
    return plain(r, r.data.cFARBEN, "Farben", "ILFDFARB",
                 {C::field("LFDNR", "Lfd.Nr.", 55), C::field("ID", "ID Dialog", 70, 'N'),
                  C::field("FARBWERT", "Farbenwert", 95, 'N'), C::field("BEDINGUNG", "Bedingung", 300)});
  });
  reg.registerView(54, [](const DbViewRequest& r) {
    return plain(r, r.data.cBEZIRK, "Bezirke", "IPLZBEZK",
                 {C::field("PLZ", "PLZ", 55), C::field("STRNAME", "Straße", 240),
                  C::field("BEZIRKNAME", "Bezirk", 180)});
  });
}

}  // namespace zev::fw
