// A field value as the program sees it: UTF-8 text (C and M fields), an exact
// number (N), a date (D), a logical (L), or raw bytes of a foreign field type.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "base/Date.h"
#include "base/Decimal.h"

namespace zev::xbase {

struct RawBytes {
  std::string bytes;
  friend bool operator==(const RawBytes&, const RawBytes&) = default;
};

class FieldValue {
 public:
  using Variant = std::variant<std::string, Decimal, zev::Date, bool, RawBytes>;

  FieldValue() = default;
  FieldValue(std::string utf8) : v_(std::move(utf8)) {}  // NOLINT(implicit)
  FieldValue(const char* utf8) : v_(std::string(utf8)) {}  // NOLINT(implicit)
  FieldValue(Decimal d) : v_(d) {}                        // NOLINT(implicit)
  FieldValue(zev::Date d) : v_(d) {}                      // NOLINT(implicit)
  FieldValue(bool b) : v_(b) {}                           // NOLINT(implicit)
  FieldValue(RawBytes r) : v_(std::move(r)) {}            // NOLINT(implicit)

  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isNumber() const { return std::holds_alternative<Decimal>(v_); }
  bool isDate() const { return std::holds_alternative<zev::Date>(v_); }
  bool isLogical() const { return std::holds_alternative<bool>(v_); }
  bool isRaw() const { return std::holds_alternative<RawBytes>(v_); }

  const std::string& text() const { return std::get<std::string>(v_); }
  Decimal number() const { return std::get<Decimal>(v_); }
  zev::Date date() const { return std::get<zev::Date>(v_); }
  bool logical() const { return std::get<bool>(v_); }
  const std::string& raw() const { return std::get<RawBytes>(v_).bytes; }

  const Variant& variant() const { return v_; }
  friend bool operator==(const FieldValue&, const FieldValue&) = default;

 private:
  Variant v_;
};

}  // namespace zev::xbase
