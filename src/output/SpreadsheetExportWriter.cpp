#include "output/SpreadsheetExportWriter.h"

#include <cstdio>
#include <set>

#include "base/FileIo.h"

namespace zev::output {
namespace {

using Kind = ExportCell::Kind;

// Text as XML character data: markup characters escaped, line breaks kept,
// other control characters (not allowed in XML) left out.
std::string xmlText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      case '\r': break;
      default:
        if (c >= 0x20) out += ch;
        break;
    }
  }
  return out;
}

// A sheet name: at most 31 characters, none of : \ / ? * [ ].
std::string sheetName(const std::string& title) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < title.size() && chars < 31; ++i) {
    char ch = title[i];
    if (std::string_view(":\\/?*[]").find(ch) != std::string_view::npos) ch = ' ';
    out += ch;
    // Whole UTF-8 characters: the continuation bytes go along.
    while (i + 1 < title.size() && (static_cast<unsigned char>(title[i + 1]) & 0xC0) == 0x80) out += title[++i];
    ++chars;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "Export" : out;
}

std::string numberStyle(int scale) { return "Zahl" + std::to_string(scale); }

std::string cell(const ExportCell& c) {
  switch (c.kind) {
    case Kind::Empty: return "<Cell/>";
    case Kind::Number: {
      std::string style = c.number.scale() > 0 ? " ss:StyleID=\"" + numberStyle(c.number.scale()) + "\"" : "";
      return "<Cell" + style + "><Data ss:Type=\"Number\">" + c.number.toString() + "</Data></Cell>";
    }
    case Kind::Date: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT00:00:00.000", c.date.year(), c.date.month(), c.date.day());
      return std::string("<Cell ss:StyleID=\"Datum\"><Data ss:Type=\"DateTime\">") + buf + "</Data></Cell>";
    }
    case Kind::Text:
    case Kind::Logical: return "<Cell><Data ss:Type=\"String\">" + xmlText(c.text) + "</Data></Cell>";
  }
  return "<Cell/>";
}

}  // namespace

std::string SpreadsheetExportWriter::render(const ExportTable& t) {
  std::set<int> scales;
  for (const auto& row : t.rows)
    for (const auto& c : row)
      if (c.kind == Kind::Number && c.number.scale() > 0) scales.insert(c.number.scale());
  std::string x;
  x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  x += "<?mso-application progid=\"Excel.Sheet\"?>\r\n";
  x += "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""
       " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
       " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
       " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n";
  x += " <Styles>\r\n";
  x += "  <Style ss:ID=\"Default\" ss:Name=\"Normal\"/>\r\n";
  x += "  <Style ss:ID=\"Kopf\"><Font ss:Bold=\"1\"/></Style>\r\n";
  x += "  <Style ss:ID=\"Datum\"><NumberFormat ss:Format=\"Short Date\"/></Style>\r\n";
  for (int s : scales)
    x += "  <Style ss:ID=\"" + numberStyle(s) + "\"><NumberFormat ss:Format=\"0." + std::string(static_cast<size_t>(s), '0') +
         "\"/></Style>\r\n";
  x += " </Styles>\r\n";
  x += " <Worksheet ss:Name=\"" + xmlText(sheetName(t.title)) + "\">\r\n";
  x += "  <Table>\r\n";
  if (!t.columns.empty()) {
    x += "   <Row>";
    for (const auto& c : t.columns) x += "<Cell ss:StyleID=\"Kopf\"><Data ss:Type=\"String\">" + xmlText(c) + "</Data></Cell>";
    x += "</Row>\r\n";
  }
  for (const auto& row : t.rows) {
    x += "   <Row>";
    for (const auto& c : row) x += cell(c);
    x += "</Row>\r\n";
  }
  x += "  </Table>\r\n";
  x += " </Worksheet>\r\n";
  x += "</Workbook>\r\n";
  return x;
}

Status SpreadsheetExportWriter::write(const ExportTable& table, Platform& platform, const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  Status s = replaceFile(platform, file, temp, render(table));
  if (!s.isOk()) return Status(s.code(), "Kann auf " + file.string() + " nicht schreiben: " + s.message());
  return Status::ok();
}

}  // namespace zev::output
