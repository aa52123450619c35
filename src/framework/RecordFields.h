// The fields of the record a dialog shows, as saveField and the standard
// bindings reach them: by name, with their type. The table layer provides
// them for the current work area; StructRecord provides them for a plain
// object; MemoryTable for rows held in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Status.h"
#include "framework/FieldSpec.h"
#include "framework/Value.h"

namespace zev::fw {

class RecordFields {
 public:
  virtual ~RecordFields() = default;
  // The field's type; nullopt when there is no such field.
  virtual std::optional<FieldSpec> fieldSpec(std::string_view field) = 0;
  // The stored value of a field of a record (texts in UTF-8).
  virtual Value readField(int64_t record, std::string_view field) = 0;
  virtual Status writeField(int64_t record, std::string_view field, const Value& v) = 0;
};

}  // namespace zev::fw
