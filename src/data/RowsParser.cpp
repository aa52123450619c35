#include "data/RowsParser.h"

#include <charconv>

#include <fmt/format.h>

#include "base/StringUtil.h"
#include "data/TemplateText.h"

namespace zev::data {
namespace {

constexpr const char* kRecordColumn = "#";

// Splits a row into cells at "|" outside double quotes; quoted cells keep
// their content exactly.
Result<std::vector<std::string>> splitCells(std::string_view line) {
  std::vector<std::string> cells;
  std::string_view rest = line;
  while (true) {
    rest = trimLeft(rest);
    std::string cell;
    if (!rest.empty() && rest.front() == '"') {
      auto quoted = TemplateText::takeQuoted(rest);
      if (!quoted) return quoted.status();
      cell = *quoted;
      if (!rest.empty() && rest.front() != '|')
        return Status::invalid(fmt::format("nach dem Text \"{}\" in Anführungszeichen fehlt \"|\"", cell));
    } else {
      size_t bar = rest.find('|');
      cell = std::string(trim(rest.substr(0, bar)));
      rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar);
    }
    cells.push_back(std::move(cell));
    if (rest.empty()) break;
    rest.remove_prefix(1);  // the "|"
  }
  return cells;
}

}  // namespace

Result<StartingRows> RowsParser::parse(std::string_view text, const std::string& fileName, const TableSpec& table) {
  StartingRows out;
  out.table = table.name;
  out.fileName = fileName;
  auto lines = TemplateText::lines(text);
  if (lines.empty()) return TemplateText::lineError(fileName, 1, "Die Datei enthält keine Spaltenzeile \"columns ...\".");

  // Column line.
  const TemplateLine& head = lines.front();
  std::string_view rest = head.text;
  if (TemplateText::takeWord(rest) != "columns")
    return TemplateText::lineError(fileName, head.number, "Die erste Zeile muss mit \"columns\" beginnen.");
  auto headCells = splitCells(rest);
  if (!headCells) return TemplateText::lineError(fileName, head.number, headCells.status().message() + ".");
  int recordColumn = -1;
  std::vector<const FieldSpec*> fields;
  for (size_t i = 0; i < headCells->size(); ++i) {
    const std::string& name = (*headCells)[i];
    if (name == kRecordColumn) {
      if (recordColumn >= 0) return TemplateText::lineError(fileName, head.number, "Die Spalte \"#\" ist doppelt angegeben.");
      recordColumn = static_cast<int>(i);
      continue;
    }
    const FieldSpec* f = table.findField(name);
    if (!f)
      return TemplateText::lineError(fileName, head.number, fmt::format("Die Tabelle {} hat kein Feld \"{}\".", table.name, name));
    if (out.columnIndex(name) >= 0)
      return TemplateText::lineError(fileName, head.number, fmt::format("Die Spalte {} ist doppelt angegeben.", name));
    out.columns.push_back(name);
    fields.push_back(f);
  }
  if (out.columns.empty()) return TemplateText::lineError(fileName, head.number, "Die Spaltenzeile nennt kein Feld.");
  out.hasRecordNumbers = recordColumn >= 0;

  int lastRecord = 0;
  for (size_t li = 1; li < lines.size(); ++li) {
    const TemplateLine& line = lines[li];
    auto cells = splitCells(line.text);
    if (!cells) return TemplateText::lineError(fileName, line.number, cells.status().message() + ".");
    if (cells->size() != headCells->size())
      return TemplateText::lineError(fileName, line.number,
                                     fmt::format("{} Werte statt {} (je Spalte ein Wert, getrennt durch \"|\").",
                                                 cells->size(), headCells->size()));
    StartingRow row;
    row.line = line.number;
    for (size_t i = 0; i < cells->size(); ++i) {
      std::string& cell = (*cells)[i];
      if (static_cast<int>(i) == recordColumn) {
        int n = 0;
        auto [p, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), n);
        if (ec != std::errc() || p != cell.data() + cell.size() || n <= 0)
          return TemplateText::lineError(fileName, line.number, fmt::format("Satznummer \"{}\" ist keine positive Zahl.", cell));
        if (n <= lastRecord)
          return TemplateText::lineError(fileName, line.number,
                                         fmt::format("Satznummer {} folgt nicht aufsteigend auf {}.", n, lastRecord));
        row.recordNumber = lastRecord = n;
        continue;
      }
      const FieldSpec& field = *fields[row.values.size()];
      if (cell.find("${") == std::string::npos) {
        Status s = field.checkValue(cell);
        if (!s) return TemplateText::lineError(fileName, line.number, s.message() + ".");
      }
      row.values.push_back(std::move(cell));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace zev::data
