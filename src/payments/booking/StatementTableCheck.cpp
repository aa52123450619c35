#include "payments/booking/StatementTableCheck.h"

#include "base/StringUtil.h"

namespace zev::payments::booking {

std::vector<std::string> missingStatementStructure(const StatementTableState& state) {
  std::vector<std::string> missing;
  if (!state.ktoausz) missing.push_back("KTOAUSZ.DBF");
  if (!state.zahlerkt) missing.push_back("ZAHLERKT.DBF");
  auto find = [&](const char* name) -> const xbase::FieldDef* {
    for (const auto& f : state.mt940Fields)
      if (toUpperAscii(f.name) == name) return &f;
    return nullptr;
  };
  // The fields StatementRow writes beyond the classic layout, with their widths.
  static const std::pair<const char*, int> kFields[] = {
      {"AUSZUG", 20}, {"SH", 1},    {"ART", 1},     {"IBAN", 34},    {"BIC", 11},   {"EREF", 35},
      {"MREF", 35},   {"RUECKGRUND", 4}, {"REGEL", 1}, {"EINTRAG", 16}, {"ZWECK", 254}};
  for (const auto& [name, width] : kFields) {
    const xbase::FieldDef* f = find(name);
    if (!f)
      missing.push_back(std::string("MT940.DBF: Feld ") + name);
    else if (f->type == 'C' && f->len < width)
      missing.push_back(std::string("MT940.DBF: Feld ") + name + " zu schmal (" + std::to_string(f->len) + " statt " +
                        std::to_string(width) + " Zeichen)");
  }
  return missing;
}

std::string outdatedStructureMessage(const StatementTableState& state, const std::string& dataDir) {
  const std::vector<std::string> missing = missingStatementStructure(state);
  if (missing.empty()) return {};
  std::string text = "Der Datenbestand hat noch den Tabellenaufbau einer früheren Version. Es fehlen:\r\n";
  for (const auto& m : missing) text += "  " + m + "\r\n";
  text += "Bitte das Programm auf allen Arbeitsplätzen beenden und den Datenbestand anpassen mit\r\n"
          "  zevdb upgrade " + dataDir + "\r\n"
          "(die bisherigen Tabellen bleiben im Ordner Sicherung<Datum> erhalten, es geht nichts verloren).";
  return text;
}

}  // namespace zev::payments::booking
