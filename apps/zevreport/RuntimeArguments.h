// The command line of the report runtime, as the program starts it:
//
//   zevreport <control table> <record number> [/R<layout folder>]   one report
//   zevreport <batch table> [/R<layout folder>]                     every job of RRWRALL
//
// After the control table, "/V<field>=<text>" gives a field's whole text
// where the control record holds only what fits (long paths).
//
// The layout folder defaults to the control table's folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Status.h"

namespace zev::reportapp {

struct RuntimeArguments {
  std::filesystem::path controlTable;
  uint32_t record = 0;  // 0: batch, every record
  std::filesystem::path layoutDir;
  std::vector<std::pair<std::string, std::string>> values;  // "/V<field>=<text>"

  static Result<RuntimeArguments> parse(const std::vector<std::string>& args);
  static const char* usage();
};

}  // namespace zev::reportapp
