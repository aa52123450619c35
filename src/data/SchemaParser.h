// Reads the table definitions of the data-set template (tables.schema).
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "data/DataSetSchema.h"

namespace zev::data {

class SchemaParser {
 public:
  // Parses the whole file. A malformed line gives InvalidArgument with a
  // German message naming `fileName` and the line.
  static Result<DataSetSchema> parse(std::string_view text, const std::string& fileName);
};

}  // namespace zev::data
