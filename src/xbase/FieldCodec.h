// Reading and writing single field values in a record buffer, as the DBF
// format stores them: C blank padded, N right-aligned ASCII with a decimal
// point, D "yyyymmdd" (eight blanks when empty), L 'T'/'F' (blank = false),
// M a memo block number (10 ASCII digits right-aligned, or 4 bytes binary in
// Visual FoxPro tables; blank or zero = no memo).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Status.h"
#include "xbase/FieldDef.h"

namespace zev::xbase {

class FieldCodec {
 public:
  static bool isMemo(const FieldDef& f) { return f.type == 'M' && (f.len == 10 || f.len == 4); }
  static bool isNumeric(const FieldDef& f) { return f.type == 'N' || f.type == 'F'; }

  static std::string_view raw(const uint8_t* record, const FieldDef& f) {
    return {reinterpret_cast<const char*>(record) + f.offset, f.len};
  }

  // Numbers keep the field's decimals (a blank field is zero). Text that is
  // no number gives Corrupt naming the field; callers add table and record.
  static Result<Decimal> decodeNumber(std::string_view raw, const FieldDef& f);
  static zev::Date decodeDate(std::string_view raw) { return zev::Date::fromDtos(raw); }
  static bool decodeLogical(std::string_view raw) {
    char c = raw.empty() ? ' ' : raw[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
  }
  // The memo block of a memo field, 0 when there is none. Corrupt for digits
  // mixed with other characters.
  static Result<uint32_t> decodeMemoBlock(std::string_view raw, const FieldDef& f);

  // Writes into the record buffer. A number that does not fit into the
  // field's width is refused (InvalidArgument), never cut.
  static Status encodeNumber(const Decimal& value, const FieldDef& f, uint8_t* record);
  static void encodeDate(zev::Date d, const FieldDef& f, uint8_t* record);
  static void encodeLogical(bool b, const FieldDef& f, uint8_t* record);
  // Pads with blanks or cuts to the field width (bytes, CP850).
  static void encodeText(std::string_view cp850, const FieldDef& f, uint8_t* record);
  static void encodeMemoBlock(uint32_t block, const FieldDef& f, uint8_t* record);
  // A blank value of the field's type (what APPEND BLANK writes).
  static void encodeBlank(const FieldDef& f, uint8_t* record);
};

}  // namespace zev::xbase
