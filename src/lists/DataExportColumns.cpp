#include "lists/DataExportColumns.h"

#include <cstdio>

#include "base/StringUtil.h"

namespace zev::lists {
namespace {

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::vector<FieldListEntry> parseFieldList(std::string_view list, std::string_view separator) {
  std::vector<FieldListEntry> out;
  const std::string sep = separator.empty() ? std::string(";") : std::string(separator);
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find(sep, pos);
    if (end == std::string_view::npos) end = list.size();
    std::string item = toUpperAscii(trim(list.substr(pos, end - pos)));
    pos = end + sep.size();
    if (item.empty()) continue;
    FieldListEntry e;
    const size_t arrow = item.find("->");
    if (arrow == std::string::npos) {
      e.table = "MITGLIED";
      e.field = item;
    } else {
      e.table = exportTableOfPrefix(std::string(trim(std::string_view(item).substr(0, arrow))));
      e.field = std::string(trim(std::string_view(item).substr(arrow + 2)));
      if (e.table.empty()) continue;  // a table the export does not read
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::string fieldListEntryOf(std::string_view table, std::string_view field) {
  const std::string t = toUpperAscii(trim(table));
  const std::string f = toUpperAscii(trim(field));
  if (f.empty()) return {};
  return t.empty() || t == "MITGLIED" ? f : t + "->" + f;
}

std::string joinFieldList(const std::vector<std::string>& entries, std::string_view separator) {
  std::string out;
  for (const std::string& e : entries) {
    if (!out.empty()) out += separator;
    out += e;
  }
  return out;
}

std::string exportTableOfPrefix(std::string_view prefix) {
  const std::string p = toUpperAscii(prefix);
  if (p == "DUMMY" || p == "MITGLIED") return "MITGLIED";
  for (const char* t : {"RECHTSCH", "MIPERSON", "MITGBANK", "RBRAKTE", "MAHNB", "MITGVERW", "JOURNAL", "HISTORIE",
                        "ZEVSEPA", "EIGENTUM", "BERATUNG"})
    if (p == t) return t;
  return "";
}

bool namesProperties(const std::vector<FieldListEntry>& entries) {
  for (const auto& e : entries)
    if (e.table == "EIGENTUM" && e.field == "OBJEKT") return true;
  return false;
}

std::vector<DataExportColumn> dataExportColumns(const std::vector<FieldListEntry>& entries, const FieldLookup& lookup,
                                                int maxProperties) {
  std::vector<DataExportColumn> out;
  for (const FieldListEntry& e : entries) {
    DataExportColumn c;
    c.table = e.table;
    c.field = e.field;
    c.header = e.field;
    if (e.table == "EIGENTUM" && e.field == "OBJEKT") {
      for (int i = 0; i < maxProperties; ++i) {
        DataExportColumn p = c;
        p.kind = DataColumnKind::Property;
        p.width = 80;
        p.property = i;
        char h[24];
        std::snprintf(h, sizeof h, "OBJEKT%02d", i);
        p.header = i == 0 ? "OBJEKT" : h;
        out.push_back(std::move(p));
      }
      continue;
    }
    if (e.field == "MNDTFOLGE") {
      c.kind = DataColumnKind::MandateReference;
      c.width = 16;
      c.header = "MANDATSREFERENZ";
      out.push_back(std::move(c));
      continue;
    }
    if (e.table == "MITGLIED" && (e.field == "XANREDE" || e.field == "XANREDE2")) {
      c.kind = e.field == "XANREDE" ? DataColumnKind::Salutation : DataColumnKind::SecondSalutation;
      c.width = 80;
      out.push_back(std::move(c));
      continue;
    }
    if (e.table == "MITGLIED" && (e.field == "SUMOBG" || e.field == "SUMOPRM")) {
      c.kind = e.field == "SUMOBG" ? DataColumnKind::OpenTotal : DataColumnKind::OpenPremiums;
      c.type = 'N';
      c.width = 10;
      c.decimals = 2;
      out.push_back(std::move(c));
      continue;
    }
    auto def = lookup ? lookup(e.table, e.field) : std::nullopt;
    if (!def) continue;  // neither a field nor one of the computed columns
    c.type = def->type;
    c.width = def->len;
    c.decimals = def->dec;
    if (c.type == 'D') c.width = 10;
    if (c.type == 'L') c.width = 1;
    if (c.type == 'M') c.width = 10;
    out.push_back(std::move(c));
  }
  return out;
}

std::string joinedLine(const std::vector<DataExportColumn>& columns, const std::vector<std::string>& values,
                       std::string_view separator, bool padded) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += separator;
    line += values[i];
    if (padded && i < columns.size()) {
      const size_t n = utf8Length(values[i]);
      if (n < static_cast<size_t>(columns[i].width)) line.append(static_cast<size_t>(columns[i].width) - n, ' ');
    }
  }
  return line;
}

std::string headerLine(const std::vector<DataExportColumn>& columns, std::string_view separator, bool padded) {
  std::vector<std::string> headers;
  for (const auto& c : columns) headers.push_back(c.header);
  return joinedLine(columns, headers, separator, padded);
}

}  // namespace zev::lists
