// What the expression language and the indexes see of a work area: the field
// list, the raw bytes of the current record and the navigation state. The
// table engine's work area implements it; tests may implement it in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/FieldDef.h"

namespace zev::xbase {

class RecordSource {
 public:
  virtual ~RecordSource() = default;

  virtual const std::string& alias() const = 0;  // upper case
  virtual const std::vector<FieldDef>& fieldDefs() const = 0;
  // Index into fieldDefs() of a field name (case-insensitive), or -1.
  virtual int fieldIndex(std::string_view name) const = 0;

  // The current record as stored (CP850 bytes, byte 0 the deleted flag,
  // recordLength() bytes). At end of file this is a blank record, as dBASE
  // shows one there. The pointer stays valid until the area moves or closes.
  virtual const uint8_t* recordBytes() const = 0;
  virtual size_t recordLength() const = 0;
  // The raw CP850 text of a memo field of the current record ("" when none).
  virtual Result<std::string> memoBytes(int fieldIndex) const = 0;

  virtual uint32_t recNo() const = 0;     // record count + 1 at end of file
  virtual uint32_t recCount() const = 0;  // LASTREC()
  virtual bool isDeleted() const = 0;
  virtual bool eof() const = 0;
  virtual bool bof() const = 0;
  virtual bool found() const = 0;
};

// Finds work areas by alias for ALIAS->FIELD references; implemented by the
// engine's Environment.
class AreaResolver {
 public:
  virtual ~AreaResolver() = default;
  virtual RecordSource* areaByAlias(std::string_view alias) = 0;  // nullptr if none
  virtual RecordSource* currentArea() = 0;                        // nullptr if none
};

}  // namespace zev::xbase
