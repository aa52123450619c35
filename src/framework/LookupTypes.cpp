#include "framework/LookupTypes.h"

#include <algorithm>

#include "base/StringUtil.h"

namespace zev::fw {

const std::vector<LookupTypes::Type>& LookupTypes::all() {
  static const std::vector<Type> types = {
      {"STAT", "Allgemeine Vereinstabelle A"}, {"PROF", "Allgemeine Vereinstabelle B"},
      {"INFO", "Allgemeine Infotabelle"},      {"ANRD", "Anredeformen"},
      {"ZWEG", "Übersicht Kontoarten"},        {"BTXT", "Übersicht eigene Buchungstexte"},
      {"TEXT", "Übersicht Textbausteine"},     {"BEIT", "Beiträge & Gebühren"},
      {"RSPR", "RS-Prämien"},                  {"BLZT", "Bankleitzahlen"},
      {"VKTO", "Vereinskonten"},               {"NETZ", "Berechtigung zur Datenpflege"},
      {"NFRG", "Übersicht Gebührentexte"},     {"RBGR", "Gründe Rechtsstreit"},
      {"RBDK", "Fehlende Dokumente"},          {"RBEG", "Erfolgskennziffern"},
      {"GBEZ", "Bezeichnung Gebühren"},        {"RBST", "Beratungsstelle"},
      {"TRSF", "Ordner für Transferdateien"},  {"AMTG", "Adresse Amtsgericht"},
      {"EADR", "Adressbuch"},                  {"ETUM", "Eigentumsobjekte"},
      {"ZRBR", "Kennzeichen Rechtsberater"},   {"HTYP", "Art des Hauses"},
      {"LAGE", "Lage der Wohnung"},            {"ZINS", "Basiszinsen"},
      {"UZGR", "Unzustellbarkeitsgründe"},     {"DREI", "Anschrift Drittschuldner"},
      {"EMAG", "EMA Ergebnisschlüssel"},       {"LAKZ", "Ländername"},
      {"HPRF", "Historiefunktionen"},          {"FORM", "Formulare"},
      {"KUEN", "Kündigungsgründe"},            {"EMPF", "Empfehlungen"},
  };
  return types;
}

bool LookupTypes::isLookupCode(std::string_view code) {
  std::string c = toUpperAscii(trim(code));
  const auto& t = all();
  return std::any_of(t.begin(), t.end(), [&](const Type& x) { return x.code == c; });
}

std::string LookupTypes::title(std::string_view code) {
  std::string c = toUpperAscii(trim(code));
  for (const auto& t : all())
    if (t.code == c) return t.title;
  return {};
}

std::string LookupTypes::passwordTitle(std::string_view code) {
  std::string c = toUpperAscii(trim(code));
  if (c == "BEIT") return "Beiträge/Gebühren/Prämien";
  if (c == "RSPR") return "Prämien";
  if (c == "NETZ") return "Berechtigungen";
  if (c == "GBEZ") return "Bezeichnung Gebühren";
  return {};
}

}  // namespace zev::fw
