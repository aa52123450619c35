#include "report/ReportValue.h"

#include "base/StringUtil.h"

namespace zev::report {

bool ReportValue::isTrue() const {
  switch (kind) {
    case ValueKind::Nil: return false;
    case ValueKind::Text: return !trim(text).empty();
    case ValueKind::Number: return !number.isZero();
    case ValueKind::Date: return !date.isEmpty();
    case ValueKind::Logical: return logical;
  }
  return false;
}

bool ReportValue::isBlank() const {
  switch (kind) {
    case ValueKind::Nil: return true;
    case ValueKind::Text: return trim(text).empty();
    case ValueKind::Date: return date.isEmpty();
    default: return false;
  }
}

bool operator==(const ReportValue& a, const ReportValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ValueKind::Nil: return true;
    case ValueKind::Text: return a.text == b.text;
    case ValueKind::Number: return a.number == b.number;
    case ValueKind::Date: return a.date == b.date;
    case ValueKind::Logical: return a.logical == b.logical;
  }
  return false;
}

}  // namespace zev::report
