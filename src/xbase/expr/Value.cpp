#include "xbase/expr/Value.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "xbase/expr/NumberFormat.h"

namespace zev::xbase::expr {

char typeLetter(ValueType t) {
  switch (t) {
    case ValueType::Text: return 'C';
    case ValueType::Number: return 'N';
    case ValueType::Date: return 'D';
    case ValueType::Logical: return 'L';
    case ValueType::Memo: return 'M';
    case ValueType::Nil: break;
  }
  return 'U';
}

const char* typeName(ValueType t) {
  switch (t) {
    case ValueType::Text: return "Zeichen";
    case ValueType::Number: return "Zahl";
    case ValueType::Date: return "Datum";
    case ValueType::Logical: return "Logisch";
    case ValueType::Memo: return "Memo";
    case ValueType::Nil: break;
  }
  return "NIL";
}

std::string displayText(const Value& v) {
  switch (v.type) {
    case ValueType::Text:
    case ValueType::Memo: return cp850ToUtf8(v.text);
    case ValueType::Number: {
      std::string s;
      formatStr(v.number, defaultStrWidth(v), v.dec, s);
      return std::string(trimLeft(s));
    }
    case ValueType::Date: return v.date.toGerman();
    case ValueType::Logical: return v.logical ? ".T." : ".F.";
    case ValueType::Nil: break;
  }
  return "NIL";
}

}  // namespace zev::xbase::expr
