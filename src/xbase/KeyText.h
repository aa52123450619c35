// Composes the text of a seek in an order whose key joins several values,
// the way the key expression joins them: text padded to its field width,
// UPPER() as the German code page 850 has it, numbers as STR(), dates as
// DTOS(). The result is CP850, ready for SeekKey::ofText.
//
//   // order PLZ+UPPER(ORT), PLZ C5, ORT C25:
//   area.seek(KeyText().text("10115", 5).upper("Berlin").key());
//   // order STR(MITGNR,8)+DTOS(DATUM):
//   area.seek(KeyText().number(Decimal::fromInt(4711), 8).date(day).key());
//
// The last part may stay shorter than its width: a shorter text key
// matches every key that begins with it (SET EXACT OFF).
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "xbase/SeekKey.h"

namespace zev::xbase {

class KeyText {
 public:
  // UTF-8 text, converted to CP850, cut or blank-padded to `width` (0 keeps
  // its length).
  KeyText& text(std::string_view utf8, size_t width = 0);
  // The same after UPPER().
  KeyText& upper(std::string_view utf8, size_t width = 0);
  // STR(value, width, decimals).
  KeyText& number(const Decimal& value, int width, int decimals = 0);
  // DTOS(): "yyyymmdd", eight blanks for the empty date.
  KeyText& date(Date d);
  // CP850 bytes as they are.
  KeyText& raw(std::string_view cp850);

  const std::string& bytes() const { return bytes_; }
  SeekKey key() const { return SeekKey::ofText(bytes_); }

 private:
  void append(std::string cp850, size_t width);
  std::string bytes_;
};

}  // namespace zev::xbase
