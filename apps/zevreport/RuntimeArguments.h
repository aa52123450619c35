// The command line of the report runtime, as the program starts it:
//
//   zevreport <control table> <record number> [/R<layout folder>]   one report
//   zevreport <batch table> [/R<layout folder>]                     every job of RRWRALL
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

  static Result<RuntimeArguments> parse(const std::vector<std::string>& args);
  static const char* usage();
};

}  // namespace zev::reportapp
