#include "output/DbfExportWriter.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "xbase/Environment.h"
#include "xbase/Table.h"
#include "xbase/WorkArea.h"

namespace zev::output {
namespace {

namespace fs = std::filesystem;
using Kind = ExportCell::Kind;

constexpr size_t kMaxChar = 254;
constexpr int kMaxNumber = 20;
constexpr uint8_t kCodePage850 = 0x02;

// A field name from a caption: letters and digits, umlauts spelled out, the
// rest as "_"; it starts with a letter.
std::string fieldName(const std::string& caption) {
  std::string out;
  const std::string oem = utf8ToCp850(caption);
  for (unsigned char c : oem) {
    switch (c) {
      case 0x84: case 0x8E: out += "AE"; continue;  // ä Ä
      case 0x94: case 0x99: out += "OE"; continue;  // ö Ö
      case 0x81: case 0x9A: out += "UE"; continue;  // ü Ü
      case 0xE1: out += "SS"; continue;             // ß
      default: break;
    }
    if (std::isalnum(c) && c < 0x80) out += static_cast<char>(std::toupper(c));
    else if (!out.empty() && out.back() != '_') out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  if (!out.empty() && !std::isalpha(static_cast<unsigned char>(out[0]))) out = "F" + out;
  if (out.size() > 10) out.resize(10);
  return out;
}

std::string uniqueName(std::string name, size_t column, std::set<std::string>& taken) {
  if (name.empty()) name = "SPALTE" + std::to_string(column + 1);
  if (taken.insert(name).second) return name;
  for (int n = 2;; ++n) {
    std::string suffix = "_" + std::to_string(n);
    std::string candidate = name.substr(0, std::min(name.size(), 10 - suffix.size())) + suffix;
    if (taken.insert(candidate).second) return candidate;
  }
}

// The text a cell gets in a character field.
std::string shownText(const ExportCell& c) {
  switch (c.kind) {
    case Kind::Text:
    case Kind::Logical: return c.text;
    case Kind::Number: {
      std::string s = c.number.toString();
      std::replace(s.begin(), s.end(), '.', ',');
      return s;
    }
    case Kind::Date: return c.date.toGerman();
    case Kind::Empty: return {};
  }
  return {};
}

const ExportCell* cellAt(const std::vector<ExportCell>& row, size_t i) { return i < row.size() ? &row[i] : nullptr; }

xbase::FieldDef fieldFor(const ExportTable& t, size_t col) {
  bool numbers = true, dates = true, logicals = true, any = false;
  int dec = 0, intDigits = 1;
  bool negative = false;
  size_t textLen = 1;
  for (const auto& row : t.rows) {
    const ExportCell* c = cellAt(row, col);
    if (!c || c->kind == Kind::Empty) continue;
    any = true;
    numbers = numbers && c->kind == Kind::Number;
    dates = dates && c->kind == Kind::Date;
    logicals = logicals && c->kind == Kind::Logical;
    if (c->kind == Kind::Number) {
      dec = std::max(dec, std::min(c->number.scale(), 15));
      std::string s = c->number.toString();
      if (!s.empty() && s[0] == '-') {
        negative = true;
        s.erase(0, 1);
      }
      intDigits = std::max(intDigits, static_cast<int>(s.find('.') == std::string::npos ? s.size() : s.find('.')));
    }
    textLen = std::max(textLen, utf8ToCp850(shownText(*c)).size());
  }
  xbase::FieldDef f;
  if (any && numbers) {
    int len = intDigits + (negative ? 1 : 0) + (dec > 0 ? dec + 1 : 0);
    if (len <= kMaxNumber) {
      f.type = 'N';
      f.len = static_cast<uint16_t>(len);
      f.dec = static_cast<uint8_t>(dec);
      return f;
    }
  }
  if (any && dates) {
    f.type = 'D';
    f.len = 8;
    return f;
  }
  if (any && logicals) {
    f.type = 'L';
    f.len = 1;
    return f;
  }
  if (textLen > kMaxChar) {
    f.type = 'M';
    f.len = 10;
    return f;
  }
  f.type = 'C';
  f.len = static_cast<uint16_t>(textLen);
  return f;
}

Status putCell(xbase::WorkArea& a, const xbase::FieldDef& f, const ExportCell& c) {
  if (c.kind == Kind::Empty) return Status::ok();
  switch (f.type) {
    case 'N': return a.putDecimal(f.name, c.number.rescaled(f.dec));
    case 'D': return a.putDate(f.name, c.date);
    case 'L': return a.putLogical(f.name, c.logical);
    default: return a.putText(f.name, shownText(c));
  }
}

Status markCodePage(Platform& platform, const fs::path& file) {
  auto f = platform.open(file, OpenMode::ReadWrite);
  if (!f) return f.status();
  const uint8_t mark = kCodePage850;
  ZEV_RETURN_IF_ERROR((*f)->write(29, &mark, 1));
  return (*f)->sync();
}

Status buildTable(const ExportTable& table, const std::vector<xbase::FieldDef>& defs, Platform& platform,
                  const fs::path& temp) {
  ZEV_RETURN_IF_ERROR(xbase::Table::create(platform, temp, defs));
  {
    xbase::Environment env(platform);
    xbase::OpenOptions own;
    own.exclusive = true;
    own.openStructuralIndex = false;
    auto area = env.open(temp, own);
    if (!area) return area.status();
    xbase::WorkArea& a = **area;
    const auto& stored = a.fieldDefs();
    for (const auto& row : table.rows) {
      ZEV_RETURN_IF_ERROR(a.appendBlank());
      for (size_t i = 0; i < stored.size() && i < row.size(); ++i) ZEV_RETURN_IF_ERROR(putCell(a, stored[i], row[i]));
    }
    ZEV_RETURN_IF_ERROR(a.flush());
    ZEV_RETURN_IF_ERROR(env.close(&a));
  }
  return markCodePage(platform, temp);
}

void removeTable(Platform& platform, const fs::path& table) {
  for (const fs::path& p : {table, xbase::Table::memoPathFor(table, xbase::MemoKind::Fpt),
                            xbase::Table::memoPathFor(table, xbase::MemoKind::Dbt)})
    if (platform.exists(p)) (void)platform.remove(p);
}

}  // namespace

std::vector<xbase::FieldDef> DbfExportWriter::fields(const ExportTable& table) {
  std::vector<xbase::FieldDef> defs;
  std::set<std::string> taken;
  const size_t width = table.width();
  for (size_t i = 0; i < width; ++i) {
    xbase::FieldDef f = fieldFor(table, i);
    f.name = uniqueName(i < table.columns.size() ? fieldName(table.columns[i]) : std::string(), i, taken);
    defs.push_back(f);
  }
  if (defs.empty()) defs.push_back({"SPALTE1", 'C', 1, 0, 0});
  return defs;
}

Status DbfExportWriter::write(const ExportTable& table, Platform& platform, const fs::path& file) {
  const std::vector<xbase::FieldDef> defs = fields(table);
  fs::path temp = file.parent_path() / ("~" + file.filename().string());
  removeTable(platform, temp);
  Status s = buildTable(table, defs, platform, temp);
  if (s.isOk()) {
    // The target's own memo and index files belong to the replaced table.
    removeTable(platform, file);
    for (const char* ext : {".CDX", ".cdx"}) {
      fs::path cdx = file;
      cdx.replace_extension(ext);
      if (platform.exists(cdx)) (void)platform.remove(cdx);
    }
    s = platform.rename(temp, file);
    const bool memo = std::any_of(defs.begin(), defs.end(), [](const xbase::FieldDef& f) { return f.type == 'M'; });
    if (s.isOk() && memo)
      s = platform.rename(xbase::Table::memoPathFor(temp, xbase::MemoKind::Fpt),
                          xbase::Table::memoPathFor(file, xbase::MemoKind::Fpt));
  }
  if (!s.isOk()) {
    removeTable(platform, temp);
    return Status(s.code(), "Kann auf " + file.string() + " nicht schreiben: " + s.message());
  }
  return Status::ok();
}

}  // namespace zev::output
