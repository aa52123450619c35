#include "report/CsvExporter.h"

#include <algorithm>
#include <cmath>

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

using output::ExportCell;

// A cell of the export: literal texts and text values as text, numbers,
// dates and logicals typed (a logical with its shown form).
ExportCell exportCell(const LayoutItem& item, const ReportValue& v) {
  if (item.kind == ItemKind::Text) return ExportCell::ofText(ValueFormatter::cleanText(item.value));
  switch (v.kind) {
    case ValueKind::Nil: return {};
    case ValueKind::Text: return ExportCell::ofText(ValueFormatter::cleanText(v.text));
    case ValueKind::Number: return ExportCell::ofNumber(v.number);
    case ValueKind::Date: return ExportCell::ofDate(v.date);
    case ValueKind::Logical: return ExportCell::ofLogical(v.logical, ValueFormatter::format(v, item.format));
  }
  return {};
}

std::string cellText(const ExportCell& c) {
  switch (c.kind) {
    case ExportCell::Kind::Empty: return {};
    case ExportCell::Kind::Text:
    case ExportCell::Kind::Logical: return c.text;
    case ExportCell::Kind::Number: return ValueFormatter::plainNumber(c.number);
    case ExportCell::Kind::Date: return c.date.toGerman();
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

std::string encode(const std::string& out, const CsvOptions& o) {
  switch (o.encoding) {
    case ExportEncoding::Utf8: return "\xEF\xBB\xBF" + out;
    case ExportEncoding::Cp1252: return utf8ToCodePage(out, CodePage::Cp1252);
    case ExportEncoding::Cp850: return utf8ToCodePage(out, CodePage::Cp850);
  }
  return out;
}

Status writeBytes(Platform& platform, const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  Status s = replaceFile(platform, path, temp, bytes);
  if (!s.isOk()) return Status(s.code(), "Kann auf " + path.string() + " nicht schreiben: " + s.message());
  return Status::ok();
}

// A literal text of a statistic row: page numbers have no place in a file,
// the print date is filled in.
std::string statisticText(const LayoutItem& item, const CsvOptions& o) {
  if (item.value.find("{page") != std::string::npos) return {};
  std::string t = ValueFormatter::cleanText(item.value);
  for (size_t p = t.find("{date}"); p != std::string::npos; p = t.find("{date}", p))
    t.replace(p, 6, o.printDate.isEmpty() ? std::string() : o.printDate.toGerman());
  return t;
}

// The rows of a band: its exported items grouped by their height in the
// band (a tenth of a millimetre apart counts as the same row), each row
// from left to right.
std::vector<std::vector<size_t>> bandRows(const LayoutBand& band) {
  std::vector<size_t> items;
  for (size_t i = 0; i < band.items.size(); ++i) {
    const LayoutItem& it = band.items[i];
    bool caption = it.kind == ItemKind::Text && !it.csvGiven;
    if ((it.csv || caption) && it.isTextLike()) items.push_back(i);
  }
  auto rowOf = [&](size_t i) { return std::lround(band.items[i].y * 10); };
  std::stable_sort(items.begin(), items.end(), [&](size_t a, size_t b) {
    if (rowOf(a) != rowOf(b)) return rowOf(a) < rowOf(b);
    return band.items[a].x < band.items[b].x;
  });
  std::vector<std::vector<size_t>> rows;
  for (size_t k = 0; k < items.size(); ++k) {
    if (k == 0 || rowOf(items[k]) != rowOf(items[k - 1])) rows.emplace_back();
    rows.back().push_back(items[k]);
  }
  return rows;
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

output::ExportTable CsvExporter::table(const ReportFlow& flow) {
  const Layout& layout = *flow.layout;
  std::vector<Column> cols = exportColumns(layout);
  output::ExportTable t;
  t.title = layout.title;
  t.columns = columns(layout);
  // Values of the current record's detail bands.
  std::vector<const BandValues*> current;
  int64_t record = -2;
  auto flush = [&]() {
    if (current.empty()) return;
    std::vector<ExportCell> row(cols.size());
    for (size_t c = 0; c < cols.size(); ++c) {
      for (const BandValues* bv : current) {
        if (bv->band != cols[c].band) continue;
        size_t i = cols[c].item;
        if (!bv->visible.empty() && !bv->visible[i]) continue;
        row[c] = exportCell(cols[c].band->items[i], bv->values[i]);
        break;
      }
    }
    t.rows.push_back(std::move(row));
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
  return t;
}

namespace {

std::string renderTable(const output::ExportTable& t, const CsvOptions& o, bool header) {
  std::string out;
  std::string line;
  if (header) {
    for (size_t c = 0; c < t.columns.size(); ++c) {
      if (c) line += o.separator;
      appendCell(line, t.columns[c], true, o);
    }
    out += line + "\r\n";
    line.clear();
  }
  for (const auto& row : t.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) line += o.separator;
      appendCell(line, cellText(row[c]), row[c].kind == ExportCell::Kind::Text, o);
    }
    out += line + "\r\n";
    line.clear();
  }
  return encode(out, o);
}

}  // namespace

std::string CsvExporter::render(const ReportFlow& flow, const CsvOptions& o) {
  return renderTable(table(flow), o, o.header);
}

Status CsvExporter::writeFile(const ReportFlow& flow, const CsvOptions& o, Platform& platform,
                              const std::filesystem::path& path) {
  return writeBytes(platform, path, render(flow, o));
}

output::ExportTable CsvExporter::statisticTable(const ReportFlow& flow, const CsvOptions& o) {
  output::ExportTable t;
  t.title = flow.layout ? flow.layout->title : std::string();
  for (const FlowEntry& e : flow.entries) {
    if (e.type != FlowEntry::Type::Band || !e.band.shown) continue;
    const LayoutBand& band = *e.band.band;
    if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter) continue;
    for (const auto& items : bandRows(band)) {
      bool any = false;
      std::vector<ExportCell> row;
      for (size_t i : items) {
        const LayoutItem& item = band.items[i];
        const bool visible = e.band.visible.empty() || e.band.visible[i];
        const ReportValue& v = e.band.values[i];
        ExportCell c;
        if (!visible) c = (item.kind == ItemKind::Text || v.kind == ValueKind::Text) ? ExportCell::ofText("") : ExportCell();
        else if (item.kind == ItemKind::Text) c = ExportCell::ofText(statisticText(item, o));
        else c = exportCell(item, v);
        any = any || !cellText(c).empty();
        row.push_back(std::move(c));
      }
      if (any) t.rows.push_back(std::move(row));
    }
  }
  return t;
}

std::string CsvExporter::renderAllBands(const ReportFlow& flow, const CsvOptions& o) {
  return renderTable(statisticTable(flow, o), o, false);
}

Status CsvExporter::writeAllBandsFile(const ReportFlow& flow, const CsvOptions& o, Platform& platform,
                                      const std::filesystem::path& path) {
  return writeBytes(platform, path, renderAllBands(flow, o));
}

}  // namespace zev::report
