#include "xbase/KeyText.h"

#include "base/CodePage.h"
#include "base/Cp850Collation.h"
#include "xbase/index/KeyEncoder.h"

namespace zev::xbase {

void KeyText::append(std::string cp850, size_t width) {
  if (width > 0) cp850.resize(width, ' ');
  bytes_ += cp850;
}

KeyText& KeyText::text(std::string_view utf8, size_t width) {
  append(utf8ToCp850(utf8), width);
  return *this;
}

KeyText& KeyText::upper(std::string_view utf8, size_t width) {
  append(Cp850Collation::toUpper(utf8ToCp850(utf8)), width);
  return *this;
}

KeyText& KeyText::number(const Decimal& value, int width, int decimals) {
  if (width < 1) width = 1;
  if (decimals < 0) decimals = 0;
  append(idx::KeyEncoder::strText(value, static_cast<uint16_t>(width), static_cast<uint16_t>(decimals)), 0);
  return *this;
}

KeyText& KeyText::date(Date d) {
  append(d.toDtos(), 8);
  return *this;
}

KeyText& KeyText::raw(std::string_view cp850) {
  bytes_.append(cp850);
  return *this;
}

}  // namespace zev::xbase
