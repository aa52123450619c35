// A value as the report engine sees it: the result of evaluating one layout
// expression on the current record. Texts are UTF-8; numbers are exact
// decimals so that sums of amounts never drift.
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Decimal.h"

namespace zev::report {

enum class ValueKind { Nil, Text, Number, Date, Logical };

struct ReportValue {
  ValueKind kind = ValueKind::Nil;
  std::string text;  // Text: UTF-8
  Decimal number;    // Number
  zev::Date date;    // Date
  bool logical = false;

  static ReportValue ofText(std::string utf8) {
    ReportValue v;
    v.kind = ValueKind::Text;
    v.text = std::move(utf8);
    return v;
  }
  static ReportValue ofNumber(Decimal d) {
    ReportValue v;
    v.kind = ValueKind::Number;
    v.number = d;
    return v;
  }
  static ReportValue ofDate(zev::Date d) {
    ReportValue v;
    v.kind = ValueKind::Date;
    v.date = d;
    return v;
  }
  static ReportValue ofLogical(bool b) {
    ReportValue v;
    v.kind = ValueKind::Logical;
    v.logical = b;
    return v;
  }

  // True for a condition: a true logical, a non-zero number, a non-blank
  // text or a set date.
  bool isTrue() const;
  // Nil, a text of blanks, an empty date.
  bool isBlank() const;

  friend bool operator==(const ReportValue& a, const ReportValue& b);
};

}  // namespace zev::report
