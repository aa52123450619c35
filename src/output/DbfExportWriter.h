// An export as a dBASE table: one field per column, named after its
// caption (upper case, umlauts spelled out, at most 10 characters, made
// unique; "SPALTE1".. without captions), typed by its cells: numbers N with
// the widest decimals, dates D, logicals L, anything else C as wide as the
// longest text (M beyond 254 characters). Texts are stored in CP850 as the
// program's tables are, and the header names that code page (byte 29 =
// 0x02) so that spreadsheet programs show the umlauts.
//
// The table is built under a temporary name beside the target and renamed
// over it when complete; an older table of that name loses its memo and
// index files, which belonged to the replaced table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "output/ExportTable.h"
#include "xbase/FieldDef.h"

namespace zev::output {

class DbfExportWriter {
 public:
  // The field list the table gets.
  static std::vector<xbase::FieldDef> fields(const ExportTable& table);
  static Status write(const ExportTable& table, Platform& platform, const std::filesystem::path& file);
};

}  // namespace zev::output
