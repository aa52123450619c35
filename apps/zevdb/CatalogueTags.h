// The tags a data set's index catalogue (INDEX.DBF beside a table) lists for
// that table, as INDEX ON options: what `zevdb verify` expects in the
// table's structural CDX and what `zevdb reindex` builds it from.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/IndexCommands.h"

namespace zev::tool {

struct CatalogueTags {
  std::filesystem::path catalogue;          // the INDEX.DBF read
  std::vector<xbase::IndexOnOptions> tags;  // in catalogue order
};

// nullopt when there is no catalogue beside the table or it lists no tag of
// the table's structural CDX (NTX entries are not its business).
Result<std::optional<CatalogueTags>> catalogueTagsFor(Platform& platform, const std::filesystem::path& table);

}  // namespace zev::tool
