#include "report/CsvExporter.h"

#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "report/ValueFormatter.h"

namespace zev::report {
namespace {

struct Column {
  const LayoutBand* band;
  size_t item;
};

std::vector<Column> exportColumns(const Layout& layout) {
  std::vector<Column> cols;
  for (const LayoutBand* band : layout.bandsOf(BandKind::Detail))
    for (size_t i = 0; i < band->items.size(); ++i)
      if (band->items[i].csv && band->items[i].isTextLike()) cols.push_back({band, i});
  return cols;
}

std::string cellText(const LayoutItem& item, const ReportValue& v) {
  if (item.kind == ItemKind::Text) return ValueFormatter::cleanText(item.value);
  switch (v.kind) {
    case ValueKind::Nil: return {};
    case ValueKind::Text: return ValueFormatter::cleanText(v.text);
    case ValueKind::Number: return ValueFormatter::plainNumber(v.number);
    case ValueKind::Date: return v.date.isEmpty() ? std::string() : v.date.toGerman();
    case ValueKind::Logical: return ValueFormatter::format(v, item.format);
  }
  return {};
}

void appendCell(std::string& line, const std::string& text, bool isText, const CsvOptions& o) {
  bool quote = (isText && o.quoteAllText) || text.find_first_of(std::string("\"\r\n") + o.separator) != std::string::npos;
  if (!quote) {
    line += text;
    return;
  }
  line += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') line += "\"\"";
    else if (c == '\n') line += "\r\n";
    else if (c != '\r') line += c;
  }
  line += '"';
}

}  // namespace

std::vector<std::string> CsvExporter::columns(const Layout& layout) {
  std::vector<std::string> names;
  for (const Column& c : exportColumns(layout)) {
    const LayoutItem& it = c.band->items[c.item];
    names.push_back(!it.csvName.empty() ? it.csvName : it.value.empty() ? "Anzahl" : it.value);
  }
  return names;
}

std::string CsvExporter::render(const ReportFlow& flow, const CsvOptions& o) {
  const Layout& layout = *flow.layout;
  std::vector<Column> cols = exportColumns(layout);
  std::string out;
  auto endLine = [&](std::string& line) {
    out += line;
    out += "\r\n";
    line.clear();
  };
  std::string line;
  if (o.header) {
    auto names = columns(layout);
    for (size_t c = 0; c < names.size(); ++c) {
      if (c) line += o.separator;
      appendCell(line, names[c], true, o);
    }
    endLine(line);
  }
  // Values of the current record's detail bands.
  std::vector<const BandValues*> current;
  int64_t record = -2;
  auto flush = [&]() {
    if (current.empty()) return;
    for (size_t c = 0; c < cols.size(); ++c) {
      if (c) line += o.separator;
      for (const BandValues* bv : current) {
        if (bv->band != cols[c].band) continue;
        size_t i = cols[c].item;
        if (!bv->visible.empty() && !bv->visible[i]) continue;
        const LayoutItem& item = cols[c].band->items[i];
        const ReportValue& v = bv->values[i];
        appendCell(line, cellText(item, v), item.kind == ItemKind::Text || v.kind == ValueKind::Text, o);
        break;
      }
    }
    endLine(line);
    current.clear();
  };
  for (const FlowEntry& e : flow.entries) {
    if (e.type != FlowEntry::Type::Band || e.band.band->kind != BandKind::Detail) continue;
    if (e.record != record) {
      flush();
      record = e.record;
    }
    current.push_back(&e.band);
  }
  flush();
  switch (o.encoding) {
    case ExportEncoding::Utf8: return "\xEF\xBB\xBF" + out;
    case ExportEncoding::Cp1252: return utf8ToCodePage(out, CodePage::Cp1252);
    case ExportEncoding::Cp850: return utf8ToCodePage(out, CodePage::Cp850);
  }
  return out;
}

Status CsvExporter::writeFile(const ReportFlow& flow, const CsvOptions& o, Platform& platform,
                              const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  Status s = replaceFile(platform, path, temp, render(flow, o));
  if (!s.isOk()) return Status(s.code(), "Kann auf " + path.string() + " nicht schreiben: " + s.message());
  return Status::ok();
}

}  // namespace zev::report
