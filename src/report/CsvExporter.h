// Export of a report's detail rows as CSV: one line per record, one column
// per field of the detail bands (in layout order; "csv=no" leaves a field
// out, "name=" gives its caption), ";" between fields, amounts with a
// decimal comma and no grouping, dates "dd.mm.yyyy", CR LF line ends, and
// the code page the receiver asks for.
//
// The statistic export ("W") takes every printed band instead: title, group
// headers and footers with their sums, detail and summary, each printed row
// of a band (items at the same height) as one line with its texts, fields,
// sums and counts from left to right, as a spreadsheet of the printed
// table. Page headers and footers and page numbers are left out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Platform.h"
#include "output/ExportTable.h"
#include "report/ReportFlow.h"

namespace zev::report {

enum class ExportEncoding { Cp1252, Cp850, Utf8 };

struct CsvOptions {
  char separator = ';';
  bool header = true;
  ExportEncoding encoding = ExportEncoding::Cp1252;
  // Put every text in quotes (otherwise only texts with separators, quotes
  // or line breaks).
  bool quoteAllText = false;
  // {date} in the literal texts of the statistic export.
  zev::Date printDate;
};

class CsvExporter {
 public:
  // The exported columns' captions.
  static std::vector<std::string> columns(const Layout& layout);
  // The detail rows as typed cells with the captions: what every export
  // format writes (CSV here, dBASE and spreadsheet files by the writers of
  // the program's side).
  static output::ExportTable table(const ReportFlow& flow);
  // The statistic export's rows as typed cells (no captions).
  static output::ExportTable statisticTable(const ReportFlow& flow, const CsvOptions& options = {});
  // The file's bytes in the chosen encoding (UTF-8 with a byte order mark).
  static std::string render(const ReportFlow& flow, const CsvOptions& options = {});
  static Status writeFile(const ReportFlow& flow, const CsvOptions& options, Platform& platform,
                          const std::filesystem::path& path);
  // The statistic export: every printed row of the bands (no header line).
  static std::string renderAllBands(const ReportFlow& flow, const CsvOptions& options = {});
  static Status writeAllBandsFile(const ReportFlow& flow, const CsvOptions& options, Platform& platform,
                                  const std::filesystem::path& path);
};

}  // namespace zev::report
