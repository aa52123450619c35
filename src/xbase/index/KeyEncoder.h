// Turns values into the key bytes of one tag and back: CDX text keys are
// the CP850 bytes padded with blanks, N and D keys 8-byte doubles in a
// byte-sortable form (dates as julian day numbers, the empty date as 0), L
// keys 'T'/'F'; NTX keys are all text (numbers as Str() with a sortable form
// for negatives, dates as "yyyymmdd").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Status.h"
#include "xbase/SeekKey.h"
#include "xbase/index/IndexTypes.h"

namespace zev::xbase::idx {

class KeyEncoder {
 public:
  enum class Format { Cdx, Ntx };

  KeyEncoder(Format format, KeyType type, uint16_t keyLength, uint16_t decimals = 0)
      : format_(format), type_(type), keyLength_(keyLength), decimals_(decimals) {}

  Format format() const { return format_; }
  KeyType type() const { return type_; }
  uint16_t keyLength() const { return keyLength_; }

  // Full keys, as the index stores them.
  std::string text(std::string_view cp850) const;
  std::string number(const Decimal& value) const;
  std::string number(double value) const;
  std::string date(Date d) const;
  std::string logical(bool b) const;

  // A key cut or filled to the key length with the fill byte of its type.
  std::string full(std::string_view key) const {
    return pad(key, format_ == Format::Cdx && type_ != KeyType::Character ? '\0' : ' ');
  }

  // Bytes to search for: text keys are only cut to the key length (a shorter
  // text matches as a prefix), other values give full keys. A value whose
  // type does not fit the key gives InvalidArgument.
  Result<std::string> seekBytes(const SeekKey& key) const;

  // Reading keys back (tests, INDEXKEY display, verification).
  double decodeNumber(std::string_view key) const;
  Date decodeDate(std::string_view key) const;

  // The CDX byte forms on their own.
  static std::string cdxDouble(double v);
  static double cdxDoubleValue(std::string_view eightBytes);
  // Str(value, len, dec) as dBASE writes numbers ("*" filled when too wide).
  static std::string strText(const Decimal& value, uint16_t len, uint16_t dec);

 private:
  std::string pad(std::string_view s, char fill) const;

  Format format_;
  KeyType type_;
  uint16_t keyLength_;
  uint16_t decimals_;
};

}  // namespace zev::xbase::idx
