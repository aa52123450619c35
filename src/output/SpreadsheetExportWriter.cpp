#include "output/SpreadsheetExportWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "base/FileIo.h"

namespace zev::output {
namespace {

using Kind = ExportCell::Kind;
namespace fs = std::filesystem;

// Excel keeps at most 32767 characters in a cell.
constexpr size_t kMaxCellBytes = 32767;

size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A text Excel accepts: whole UTF-8 characters up to the cell limit,
// carriage returns dropped (a line break is "\n" in a cell).
std::string cellText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    if (ch != '\r') out += ch;
  if (out.size() > kMaxCellBytes) {
    size_t cut = kMaxCellBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

// A sheet name: at most 31 characters, none of : \ / ? * [ ], not
// beginning or ending with an apostrophe.
std::string sheetName(const std::string& title) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < title.size() && chars < 31; ++i) {
    char ch = title[i];
    if (std::string_view(":\\/?*[]'").find(ch) != std::string_view::npos) ch = ' ';
    out += ch;
    // Whole UTF-8 characters: the continuation bytes go along.
    while (i + 1 < title.size() && (static_cast<unsigned char>(title[i + 1]) & 0xC0) == 0x80) out += title[++i];
    ++chars;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "Export" : out;
}

std::string numberFormat(int scale) { return scale > 0 ? "0." + std::string(static_cast<size_t>(scale), '0') : "0"; }

// A scratch file for the library, which writes only to a named file.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (fs::temp_directory_path() / "zevxlsxXXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd >= 0) {
      ::close(fd);
      path_ = pattern;
    }
  }
  ~ScratchFile() {
    std::error_code ec;
    if (!path_.empty()) fs::remove(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

std::vector<double> SpreadsheetExportWriter::columnWidths(const ExportTable& t) {
  std::vector<size_t> chars(t.width(), 0);
  for (size_t c = 0; c < t.columns.size(); ++c) chars[c] = utf8Length(t.columns[c]);
  for (const auto& row : t.rows)
    for (size_t c = 0; c < row.size(); ++c) {
      const ExportCell& cell = row[c];
      size_t n = 0;
      switch (cell.kind) {
        case Kind::Empty: break;
        case Kind::Date: n = 10; break;
        case Kind::Number: n = cell.number.toString().size(); break;
        case Kind::Text:
        case Kind::Logical: {
          // The longest line of a text with line breaks.
          std::istringstream lines(cell.text);
          for (std::string line; std::getline(lines, line);) n = std::max(n, utf8Length(line));
          break;
        }
      }
      chars[c] = std::max(chars[c], n);
    }
  std::vector<double> widths;
  for (size_t n : chars) widths.push_back(static_cast<double>(std::clamp<size_t>(n, 6, 60)) + 1.0);
  return widths;
}

Result<std::string> SpreadsheetExportWriter::render(const ExportTable& t) {
  ScratchFile scratch;
  if (scratch.path().empty()) return Status::ioError("Keine Arbeitsdatei für die Excel-Arbeitsmappe");
  lxw_workbook* wb = workbook_new(scratch.path().c_str());
  if (!wb) return Status::ioError("Excel-Arbeitsmappe nicht angelegt");
  lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(t.title).c_str());
  if (!ws) ws = workbook_add_worksheet(wb, "Export");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* dateFormat = workbook_add_format(wb);
  format_set_num_format(dateFormat, "dd.mm.yyyy");
  lxw_format* wrapped = workbook_add_format(wb);
  format_set_text_wrap(wrapped);
  std::map<int, lxw_format*> numberFormats;
  auto numberFormatOf = [&](int scale) {
    auto it = numberFormats.find(scale);
    if (it != numberFormats.end()) return it->second;
    lxw_format* f = workbook_add_format(wb);
    format_set_num_format(f, numberFormat(scale).c_str());
    numberFormats[scale] = f;
    return f;
  };

  const std::vector<double> widths = columnWidths(t);
  for (size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
  lxw_row_t r = 0;
  if (!t.columns.empty()) {
    for (size_t c = 0; c < t.columns.size(); ++c)
      worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), cellText(t.columns[c]).c_str(), bold);
    worksheet_freeze_panes(ws, 1, 0);
    r = 1;
  }
  lxw_error failed = LXW_NO_ERROR;
  for (const auto& row : t.rows) {
    for (size_t c = 0; c < row.size() && failed == LXW_NO_ERROR; ++c) {
      const ExportCell& cell = row[c];
      const auto col = static_cast<lxw_col_t>(c);
      switch (cell.kind) {
        case Kind::Empty: break;
        case Kind::Number:
          failed = worksheet_write_number(ws, r, col, cell.number.toDouble(), numberFormatOf(cell.number.scale()));
          break;
        case Kind::Date: {
          lxw_datetime dt{cell.date.year(), static_cast<uint8_t>(cell.date.month()), static_cast<uint8_t>(cell.date.day()),
                          0, 0, 0.0};
          failed = worksheet_write_datetime(ws, r, col, &dt, dateFormat);
          break;
        }
        case Kind::Text:
        case Kind::Logical: {
          const std::string text = cellText(cell.text);
          if (!text.empty())
            failed = worksheet_write_string(ws, r, col, text.c_str(),
                                            text.find('\n') != std::string::npos ? wrapped : nullptr);
          break;
        }
      }
    }
    if (failed != LXW_NO_ERROR) break;
    ++r;
  }
  lxw_error closed = workbook_close(wb);
  if (failed != LXW_NO_ERROR) return Status::ioError(std::string("Excel-Arbeitsmappe: ") + lxw_strerror(failed));
  if (closed != LXW_NO_ERROR) return Status::ioError(std::string("Excel-Arbeitsmappe: ") + lxw_strerror(closed));
  std::ifstream in(scratch.path(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) return Status::ioError("Excel-Arbeitsmappe nicht lesbar");
  return bytes.str();
}

Status SpreadsheetExportWriter::write(const ExportTable& table, Platform& platform, const fs::path& file) {
  auto bytes = render(table);
  if (!bytes) return Status(bytes.status().code(), "Kann auf " + file.string() + " nicht schreiben: " + bytes.status().message());
  fs::path temp = file;
  temp += ".tmp";
  Status s = replaceFile(platform, file, temp, *bytes);
  if (!s.isOk()) return Status(s.code(), "Kann auf " + file.string() + " nicht schreiben: " + s.message());
  return Status::ok();
}

}  // namespace zev::output
