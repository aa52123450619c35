// The header of a DBF table: version byte, last update, record count, header
// and record length, the flag bytes and the field descriptors.
//
// Layout: 32 bytes (0 version; 1..3 date as year-1900, month, day; 4..7
// record count; 8..9 header length; 10..11 record length; 28 flags, bit 0 =
// structural index, bit 1 = FPT memo in Visual FoxPro tables; 29 code page
// mark), then one 32-byte descriptor per field (0..10 name with NUL, 11 type,
// 16 length, 17 decimals), ended by 0x0D (this engine writes 0x0D 0x00).
// Records follow the header; each starts with the deleted flag (' ' or '*');
// the file ends with 0x1A.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/FieldDef.h"
#include "xbase/MemoKind.h"

namespace zev::xbase {

struct DbfHeader {
  static constexpr size_t kPrefixSize = 32;
  static constexpr uint8_t kFlagStructuralIndex = 0x01;
  static constexpr uint8_t kFlagVfpMemo = 0x02;

  uint8_t version = 0x03;
  Date lastUpdate;
  uint32_t recCount = 0;  // as written in the header (the file size decides)
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint8_t flags = 0;
  uint8_t codePageMark = 0;
  std::vector<FieldDef> fields;

  bool isVisualFoxPro() const { return version == 0x30 || version == 0x31 || version == 0x32; }
  bool hasMemoFields() const;
  // The memo format the version byte (and the fields) ask for.
  MemoKind memoKind() const;

  // Header length and record length of a header given by its prefix (the
  // first 32 bytes), to know how much to read. Corrupt when too short.
  static Status checkPrefix(const uint8_t* data, size_t size, uint64_t fileSize, const std::string& fileName);
  // Parses a complete header (headerLength bytes, see checkPrefix). Checks
  // the descriptor list, its terminator and the record length against the
  // fields; every fault is a Corrupt status naming the file.
  static Result<DbfHeader> parse(const uint8_t* data, size_t size, uint64_t fileSize, const std::string& fileName);

  // A header for new fields: computes offsets, lengths and the version byte.
  // The fields must be valid (see FieldListParser / validateFields).
  static DbfHeader forFields(std::vector<FieldDef> fields, MemoKind memo, Date today);
  // Checks names, types, lengths and decimals of fields for a new table.
  static Status validateFields(const std::vector<FieldDef>& fields);

  // The whole header, headerLength bytes.
  std::string encode() const;
  // Bytes 1..7 (date and record count), for rewriting them in place.
  void encodeDateAndCount(uint8_t out[7]) const;
};

}  // namespace zev::xbase
