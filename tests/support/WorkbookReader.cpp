#include "support/WorkbookReader.h"

#include "support/CommandRun.h"

namespace zev::test {
namespace {

// Prints CONTENT, SHEET, BOLD, WIDTHS and one ROW line per row; cells are
// separated by \x1f, line breaks inside a text written as "\n".
const char* kScript = R"PY(
import sys, zipfile, datetime, openpyxl
path = sys.argv[1]
ct = zipfile.ZipFile(path).read('[Content_Types].xml').decode()
print('CONTENT', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml' in ct)
wb = openpyxl.load_workbook(path)
ws = wb.worksheets[0]
print('SHEET', ws.title)
print('BOLD', ws.max_row > 0 and all(c.font.b for c in ws[1] if c.value is not None))
widths = []
for i in range(1, ws.max_column + 1):
    d = ws.column_dimensions.get(openpyxl.utils.get_column_letter(i))
    widths.append(str(d.width if d is not None and d.width else 0))
print('WIDTHS', ' '.join(widths))
for row in ws.iter_rows():
    out = []
    for c in row:
        v = c.value
        if v is None:
            out.append(' ')
        elif isinstance(v, bool):
            out.append('b' + ('J' if v else 'N'))
        elif isinstance(v, (int, float)):
            fmt = c.number_format or ''
            places = len(fmt.split('.')[1]) if '.' in fmt else 0
            out.append('n' + ('%.*f' % (places, v)).replace('.', ','))
        elif isinstance(v, (datetime.datetime, datetime.date)):
            out.append('d' + v.strftime('%d.%m.%Y'))
        else:
            out.append('s' + str(v).replace('\\', '\\\\').replace('\n', '\\n'))
    print('ROW ' + '\x1f'.join(out))
)PY";

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      out += s[i + 1] == 'n' ? '\n' : s[i + 1];
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::vector<std::string>> Workbook::shownRows() const {
  std::vector<std::vector<std::string>> out;
  for (const auto& row : rows) {
    std::vector<std::string> r;
    for (const auto& c : row) r.push_back(c.shown);
    while (!r.empty() && r.back().empty()) r.pop_back();
    out.push_back(std::move(r));
  }
  return out;
}

Workbook readWorkbook(const std::filesystem::path& file) {
  Workbook wb;
  CommandRun run = runShell("/usr/bin/python3 -c " + shellQuote(kScript) + " " + shellQuote(file.string()));
  if (run.exitCode != 0) {
    wb.problem = "openpyxl kann " + file.string() + " nicht lesen: " + run.output;
    return wb;
  }
  size_t pos = 0;
  while (pos < run.output.size()) {
    size_t end = run.output.find('\n', pos);
    if (end == std::string::npos) end = run.output.size();
    const std::string line = run.output.substr(pos, end - pos);
    pos = end + 1;
    auto rest = [&](size_t n) { return line.size() > n ? line.substr(n) : std::string(); };
    if (line.rfind("CONTENT ", 0) == 0) {
      wb.workbookContentType = rest(8) == "True";
    } else if (line.rfind("SHEET ", 0) == 0) {
      wb.sheet = rest(6);
    } else if (line.rfind("BOLD ", 0) == 0) {
      wb.boldHeader = rest(5) == "True";
    } else if (line.rfind("WIDTHS", 0) == 0) {
      std::string w = rest(7);
      for (size_t p = 0; p < w.size();) {
        size_t q = w.find(' ', p);
        if (q == std::string::npos) q = w.size();
        wb.widths.push_back(std::stod(w.substr(p, q - p)));
        p = q + 1;
      }
    } else if (line.rfind("ROW ", 0) == 0) {
      std::vector<WorkbookCell> row;
      const std::string cells = rest(4);
      size_t p = 0;
      while (true) {
        size_t q = cells.find('\x1f', p);
        const std::string c = cells.substr(p, q == std::string::npos ? std::string::npos : q - p);
        WorkbookCell cell;
        if (!c.empty() && c[0] != ' ') {
          cell.type = c[0];
          cell.shown = unescape(c.substr(1));
        }
        row.push_back(std::move(cell));
        if (q == std::string::npos) break;
        p = q + 1;
      }
      wb.rows.push_back(std::move(row));
    }
  }
  return wb;
}

}  // namespace zev::test
