#include "xbase/index/KeyEncoder.h"

#include <cmath>
#include <cstring>

#include "base/ByteOrder.h"

namespace zev::xbase::idx {

std::string KeyEncoder::pad(std::string_view s, char fill) const {
  std::string r(s.substr(0, keyLength_));
  r.resize(keyLength_, fill);
  return r;
}

std::string KeyEncoder::cdxDouble(double v) {
  if (v == 0) v = 0;  // -0 sorts as 0
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  if (bits & (uint64_t{1} << 63)) bits = ~bits;
  else bits |= uint64_t{1} << 63;
  std::string r(8, '\0');
  bytes::putBe64(reinterpret_cast<uint8_t*>(r.data()), bits);
  return r;
}

double KeyEncoder::cdxDoubleValue(std::string_view k) {
  if (k.size() < 8) return 0;
  uint64_t bits = bytes::be64(reinterpret_cast<const uint8_t*>(k.data()));
  if (bits & (uint64_t{1} << 63)) bits &= ~(uint64_t{1} << 63);
  else bits = ~bits;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

std::string KeyEncoder::strText(const Decimal& value, uint16_t len, uint16_t dec) {
  std::string t = value.rescaled(dec).toString();
  if (t.size() > len) return std::string(len, '*');
  return std::string(len - t.size(), ' ') + t;
}

std::string KeyEncoder::text(std::string_view cp850) const { return pad(cp850, ' '); }

std::string KeyEncoder::number(const Decimal& value) const {
  if (format_ == Format::Cdx) return cdxDouble(value.toDouble());
  std::string s = strText(value, keyLength_, decimals_);
  bool negative = s.find('-') != std::string::npos;
  for (char& c : s) {
    if (c == ' ') c = '0';
    if (negative) {
      if (c == '-') c = '0';
      if (c >= '0' && c <= '9') c = static_cast<char>(44 - (c - '0'));
    }
  }
  return s;
}

std::string KeyEncoder::number(double value) const {
  if (format_ == Format::Cdx) return cdxDouble(value);
  return number(Decimal::fromDouble(value, decimals_));
}

std::string KeyEncoder::date(Date d) const {
  if (format_ == Format::Cdx) return cdxDouble(static_cast<double>(d.julian()));
  return pad(d.toDtos(), ' ');
}

std::string KeyEncoder::logical(bool b) const { return pad(b ? "T" : "F", ' '); }

Result<std::string> KeyEncoder::seekBytes(const SeekKey& key) const {
  auto mismatch = [] { return Status::invalid("Der Suchbegriff passt nicht zum Typ des Indexschlüssels."); };
  switch (key.type) {
    case SeekKey::Type::Text:
      if (format_ == Format::Cdx && type_ != KeyType::Character) return mismatch();
      return std::string(std::string_view(key.text).substr(0, keyLength_));
    case SeekKey::Type::Number:
      if (type_ != KeyType::Numeric) return mismatch();
      return number(key.number);
    case SeekKey::Type::Date:
      if (type_ != KeyType::Date) return mismatch();
      return date(key.date);
    case SeekKey::Type::Logical:
      if (type_ != KeyType::Logical) return mismatch();
      return logical(key.logical);
  }
  return mismatch();
}

double KeyEncoder::decodeNumber(std::string_view key) const {
  if (format_ == Format::Cdx) return cdxDoubleValue(key);
  std::string s(key);
  bool negative = false;
  for (char c : s)
    if (c >= '#' && c <= ',') negative = true;
  if (negative)
    for (char& c : s)
      if (c >= '#' && c <= ',') c = static_cast<char>('0' + (44 - c));
  auto d = Decimal::parse(s);
  double v = d ? d->toDouble() : 0;
  return negative ? -v : v;
}

Date KeyEncoder::decodeDate(std::string_view key) const {
  if (format_ == Format::Cdx) return Date::fromJulian(static_cast<int32_t>(std::lround(cdxDoubleValue(key))));
  return Date::fromDtos(key);
}

}  // namespace zev::xbase::idx
