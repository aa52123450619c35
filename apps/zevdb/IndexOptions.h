// What the index commands of zevdb share: the option --index with further
// index files (NTX files of older tables) to attach when a table is opened,
// and the tool's words for an order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "xbase/IndexCommands.h"
#include "xbase/OrderSource.h"

namespace zev::tool {

// "--index A.NTX,B.NTX": the files in the order given (none without the option).
std::vector<std::filesystem::path> indexFilesOption(const CommandLine& cl);

// "IMITGNAM  UPPER(NAME+VORNAME)  FOR AKTIV  UNIQUE  DESCENDING" (UTF-8).
std::string describeOrder(const xbase::OrderSource& order);

// The INDEX ON that builds the order again (tag, key, FOR, flags; UTF-8).
xbase::IndexOnOptions orderAsIndexOn(const xbase::OrderSource& order);

}  // namespace zev::tool
