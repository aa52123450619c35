// A value a getter hands to a control or a setter receives from it: nothing,
// text (UTF-8), an exact number, a date or a logical.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "base/Date.h"
#include "base/Decimal.h"

namespace zev::fw {

class Value {
 public:
  Value() = default;  // nothing: the getter set the control itself
  Value(std::string text) : v_(std::move(text)) {}  // NOLINT(implicit)
  Value(const char* text) : v_(std::string(text)) {}  // NOLINT(implicit)
  Value(Decimal number) : v_(number) {}             // NOLINT(implicit)
  Value(Date date) : v_(date) {}                    // NOLINT(implicit)
  Value(bool logical) : v_(logical) {}              // NOLINT(implicit)
  static Value number(int64_t n) { return Value(Decimal::fromInt(n)); }

  bool isNil() const { return v_.index() == 0; }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isNumber() const { return std::holds_alternative<Decimal>(v_); }
  bool isDate() const { return std::holds_alternative<Date>(v_); }
  bool isLogical() const { return std::holds_alternative<bool>(v_); }

  const std::string& text() const { return std::get<std::string>(v_); }
  Decimal number() const { return std::get<Decimal>(v_); }
  Date date() const { return std::get<Date>(v_); }
  bool logical() const { return std::get<bool>(v_); }

  // A short form for messages and traces: text as is, numbers "1234.5",
  // dates "dd.mm.yyyy", logicals "J"/"N", nothing "NIL".
  std::string describe() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, std::string, Decimal, Date, bool> v_;
};

}  // namespace zev::fw
