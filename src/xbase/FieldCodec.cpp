#include "xbase/FieldCodec.h"

#include <cstdint>
#include <cstring>

#include "base/ByteOrder.h"

namespace zev::xbase {
namespace {

// Whether d can take `scale` places without leaving the 64-bit range.
bool rescaleFits(const Decimal& d, int scale) {
  if (scale <= d.scale()) return true;
  int k = scale - d.scale();
  if (k > 18) return d.units() == 0;
  int64_t limit = INT64_MAX;
  for (int i = 0; i < k; ++i) limit /= 10;
  return d.units() <= limit && d.units() >= -limit;
}

}  // namespace

Result<Decimal> FieldCodec::decodeNumber(std::string_view raw, const FieldDef& f) {
  // Fast path for the usual form: blanks, optional minus, digits, point, digits.
  size_t i = 0, n = raw.size();
  while (i < n && raw[i] == ' ') ++i;
  bool neg = false;
  if (i < n && raw[i] == '-') {
    neg = true;
    ++i;
  }
  int64_t units = 0;
  int scale = 0, digits = 0;
  bool point = false, simple = true;
  for (; i < n; ++i) {
    char c = raw[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 18) {
        simple = false;
        break;
      }
      units = units * 10 + (c - '0');
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      simple = false;
      break;
    }
  }
  Decimal d;
  if (simple) {
    d = Decimal(neg ? -units : units, scale);
  } else {
    auto parsed = Decimal::parse(raw);
    if (!parsed) {
      return Status::corrupt("Feld " + f.name + " enthält keine Zahl (\"" + std::string(raw) + "\")");
    }
    d = *parsed;
  }
  if (d.scale() != f.dec) {
    if (!rescaleFits(d, f.dec)) {
      return Status::corrupt("Feld " + f.name + " hat ungültige Nachkommastellen (" + std::to_string(f.dec) + ")");
    }
    d = d.rescaled(f.dec);
  }
  return d;
}

Result<uint32_t> FieldCodec::decodeMemoBlock(std::string_view raw, const FieldDef& f) {
  if (f.len == 4) {
    return bytes::le32(reinterpret_cast<const uint8_t*>(raw.data()));
  }
  uint64_t block = 0;
  bool digits = false;
  for (char c : raw) {
    if (c == ' ' || c == '\0') {
      if (digits) break;  // trailing blanks after the number
      continue;
    }
    if (c < '0' || c > '9') return Status::corrupt("Memoverweis im Feld " + f.name + " ist ungültig");
    digits = true;
    block = block * 10 + static_cast<uint64_t>(c - '0');
    if (block > 0xFFFFFFFFull) return Status::corrupt("Memoverweis im Feld " + f.name + " ist ungültig");
  }
  return static_cast<uint32_t>(block);
}

Status FieldCodec::encodeNumber(const Decimal& value, const FieldDef& f, uint8_t* record) {
  if (!rescaleFits(value, f.dec)) {
    return Status::invalid("Der Wert " + value.toString() + " passt nicht in das Feld " + f.name + ".");
  }
  std::string text = value.rescaled(f.dec).toString();
  if (text.size() > f.len) {
    return Status::invalid("Der Wert " + value.toString() + " passt nicht in das Feld " + f.name + " (" +
                           std::to_string(f.len) + "," + std::to_string(f.dec) + ").");
  }
  uint8_t* dst = record + f.offset;
  size_t pad = f.len - text.size();
  std::memset(dst, ' ', pad);
  std::memcpy(dst + pad, text.data(), text.size());
  return Status::ok();
}

void FieldCodec::encodeDate(zev::Date d, const FieldDef& f, uint8_t* record) {
  encodeText(d.toDtos(), f, record);
}

void FieldCodec::encodeLogical(bool b, const FieldDef& f, uint8_t* record) {
  std::memset(record + f.offset, ' ', f.len);
  record[f.offset] = b ? 'T' : 'F';
}

void FieldCodec::encodeText(std::string_view cp850, const FieldDef& f, uint8_t* record) {
  uint8_t* dst = record + f.offset;
  size_t n = cp850.size() < f.len ? cp850.size() : f.len;
  std::memcpy(dst, cp850.data(), n);
  std::memset(dst + n, ' ', f.len - n);
}

void FieldCodec::encodeMemoBlock(uint32_t block, const FieldDef& f, uint8_t* record) {
  uint8_t* dst = record + f.offset;
  if (f.len == 4) {
    bytes::putLe32(dst, block);
    return;
  }
  std::memset(dst, ' ', f.len);
  if (block == 0) return;
  std::string digits = std::to_string(block);
  std::memcpy(dst + (f.len - digits.size()), digits.data(), digits.size());
}

void FieldCodec::encodeBlank(const FieldDef& f, uint8_t* record) {
  // Text-coded types are blank; the binary types of Visual FoxPro (integer,
  // double, currency, datetime, 4-byte memo pointers, null flags) are zero.
  bool text = f.type == 'C' || f.type == 'N' || f.type == 'F' || f.type == 'D' || f.type == 'L' ||
              ((f.type == 'M' || f.type == 'G') && f.len != 4);
  std::memset(record + f.offset, text ? ' ' : 0, f.len);
}

}  // namespace zev::xbase
