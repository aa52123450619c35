#include "members/LookupTable.h"

#include <map>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"

namespace zev::members {
namespace {

constexpr size_t kTypWidth = 4;
constexpr size_t kKeyWidth = 5;

}  // namespace

Result<std::optional<std::string>> LookupTable::find(xbase::WorkArea& tabelle, std::string_view typ,
                                                      std::string_view code) {
  if (trim(code).empty()) return std::optional<std::string>();
  data::KeptPosition keep(tabelle);
  ZEV_RETURN_IF_ERROR(tabelle.setOrder("ITYP"));
  // The whole key: TYP (4) + TABNR (5), so "A" does not find "AB".
  std::string key = utf8ToCp850(padRight(trimRight(typ), kTypWidth) + padRight(trimRight(code), kKeyWidth));
  auto found = tabelle.seek(xbase::SeekKey::ofText(key));
  if (!found) return found.status();
  if (!*found) return std::optional<std::string>();
  auto text = tabelle.getText("TABTEXT");
  if (!text) return text.status();
  return std::optional<std::string>(std::string(trimRight(*text)));
}

Result<std::string> LookupTable::text(xbase::WorkArea& tabelle, std::string_view typ, std::string_view code) {
  auto found = find(tabelle, typ, code);
  if (!found) return found.status();
  return found->value_or(std::string());
}

std::string LookupTable::title(std::string_view typ) {
  static const std::map<std::string, std::string, std::less<>> titles{
      {"STAT", "Allgemeine Vereinstabelle A"}, {"RBST", "Beratungsstelle"},
      {"PROF", "Allgemeine Vereinstabelle B"}, {"TRSF", "Ordner für Transferdateien"},
      {"INFO", "Allgemeine Infotabelle"},      {"AMTG", "Adresse Amtsgericht"},
      {"ANRD", "Anredeformen"},                {"EADR", "Adressbuch"},
      {"ZWEG", "Übersicht Kontoarten"},        {"ETUM", "Eigentumsobjekte"},
      {"BTXT", "Übersicht eigene Buchungstexte"}, {"ZRBR", "Kennzeichen Rechtsberater"},
      {"TEXT", "Übersicht Textbausteine"},     {"HTYP", "Art des Hauses"},
      {"BEIT", "Beiträge & Gebühren"},         {"LAGE", "Lage der Wohnung"},
      {"RSPR", "RS-Prämien"},                  {"ZINS", "Basiszinsen"},
      {"BLZT", "Bankleitzahlen"},              {"UZGR", "Unzustellbarkeitsgründe"},
      {"VKTO", "Vereinskonten"},               {"DREI", "Anschrift Drittschuldner"},
      {"NETZ", "Berechtigung zur Datenpflege"}, {"EMAG", "EMA Ergebnisschlüssel"},
      {"NFRG", "Übersicht Gebührentexte"},     {"LAKZ", "Ländername"},
      {"RBGR", "Gründe Rechtsstreit"},         {"HPRF", "Historiefunktionen"},
      {"RBDK", "Fehlende Dokumente"},          {"FORM", "Formulare"},
      {"RBEG", "Erfolgskennziffern"},          {"KUEN", "Kündigungsgründe"},
      {"GBEZ", "Bezeichnung Gebühren"},        {"EMPF", "Empfehlungen"},
      {"EXPO", "Name Exportdatei des Anwenders"}, {"MAIL", "Anhang Email"},
      {"ANLG", "Anlage zur Mitglieds-Nr."},    {"ABND", "Parameter Emailversand"},
      {"1JOU", "Vermieter"},                   {"VRLG", ""},
      {"PSTN", "Allgemeine Bankleitzahlen"},   {"VART", "Versandart Brief"},
      {"FKTO", "Forderungskonten"},            {"SBKZ", "Sachbearbeiter Kennzeichen"},
      {"MWST", "Mwst-Sätze"},                  {"RBRA", "Berater Rechtsbeihilfe"},
      {"RBRT", "Name Rechtsberater"},          {"RBVF", "Verfahren Rechtsbeihilfe"},
  };
  auto it = titles.find(trim(typ));
  return it == titles.end() ? std::string() : it->second;
}

int LookupTable::keyWidth(std::string_view typ) {
  std::string_view t = trim(typ);
  if (t == "EXPO") return 3;
  if (t == "ZRBR") return 5;
  if (t == "ZWEG") return 1;
  if (t == "KUEN") return 2;
  return 4;
}

Status LookupTable::checkNewKey(xbase::WorkArea& tabelle, std::string_view typ, std::string_view key) {
  std::string_view k = trimRight(key);
  for (char c : k) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == '_';
    if (!ok) return Status::invalid("Umlaute oder dieses Sonderzeichen nicht erlaubt.");
  }
  auto found = find(tabelle, typ, k);
  if (!found) return found.status();
  if (*found)
    return Status::exists("Tabelleneintrag >" + std::string(trim(typ)) + "/" + std::string(k) + "< bereits vorhanden.");
  return Status::ok();
}

}  // namespace zev::members
