#include "xbase/expr/Builtins.h"

#include <cstring>

namespace zev::xbase::expr {
namespace {

const BuiltinSpec kBuiltins[] = {
    {"DTOS", Builtin::Dtos, 1, 1, "D", 'C', true},
    {"DTOC", Builtin::Dtoc, 1, 1, "D", 'C', true},
    {"CTOD", Builtin::Ctod, 1, 1, "C", 'D', true},
    {"DATE", Builtin::Date, 0, 0, "", 'D', false},
    {"TIME", Builtin::Time, 0, 0, "", 'C', false},
    {"YEAR", Builtin::Year, 1, 1, "D", 'N', true},
    {"MONTH", Builtin::Month, 1, 1, "D", 'N', true},
    {"DAY", Builtin::Day, 1, 1, "D", 'N', true},
    {"DOW", Builtin::Dow, 1, 1, "D", 'N', true},
    {"CDOW", Builtin::Cdow, 1, 1, "D", 'C', true},
    {"CMONTH", Builtin::Cmonth, 1, 1, "D", 'C', true},
    {"STR", Builtin::Str, 1, 3, "NNN", 'C', true},
    {"STRZERO", Builtin::StrZero, 1, 3, "NNN", 'C', true},
    {"VAL", Builtin::Val, 1, 1, "C", 'N', true},
    {"UPPER", Builtin::Upper, 1, 1, "C", 'C', true},
    {"LOWER", Builtin::Lower, 1, 1, "C", 'C', true},
    {"SUBSTR", Builtin::Substr, 2, 3, "CNN", 'C', true},
    {"LEFT", Builtin::Left, 2, 2, "CN", 'C', true},
    {"RIGHT", Builtin::Right, 2, 2, "CN", 'C', true},
    {"TRIM", Builtin::Trim, 1, 1, "C", 'C', true},
    {"RTRIM", Builtin::Trim, 1, 1, "C", 'C', true},
    {"LTRIM", Builtin::Ltrim, 1, 1, "C", 'C', true},
    {"ALLTRIM", Builtin::Alltrim, 1, 1, "C", 'C', true},
    {"LEN", Builtin::Len, 1, 1, "C", 'N', true},
    {"AT", Builtin::At, 2, 2, "CC", 'N', true},
    {"RAT", Builtin::Rat, 2, 2, "CC", 'N', true},
    {"SPACE", Builtin::Space, 1, 1, "N", 'C', true},
    {"REPLICATE", Builtin::Replicate, 2, 2, "CN", 'C', true},
    {"PADR", Builtin::Padr, 2, 3, "XNC", 'C', true},
    {"PADL", Builtin::Padl, 2, 3, "XNC", 'C', true},
    {"PADC", Builtin::Padc, 2, 3, "XNC", 'C', true},
    {"STUFF", Builtin::Stuff, 4, 4, "CNNC", 'C', true},
    {"STRTRAN", Builtin::Strtran, 2, 5, "CCCNN", 'C', true},
    {"TRANSFORM", Builtin::Transform, 2, 2, "XC", 'C', true},
    {"CHR", Builtin::Chr, 1, 1, "N", 'C', true},
    {"ASC", Builtin::Asc, 1, 1, "C", 'N', true},
    {"EMPTY", Builtin::Empty, 1, 1, "*", 'L', true},
    {"IIF", Builtin::Iif, 3, 3, "L**", '?', true},
    {"IF", Builtin::Iif, 3, 3, "L**", '?', true},
    {"INT", Builtin::Int, 1, 1, "N", 'N', true},
    {"ABS", Builtin::Abs, 1, 1, "N", 'N', true},
    {"ROUND", Builtin::Round, 2, 2, "NN", 'N', true},
    {"MIN", Builtin::Min, 2, 2, "**", '?', true},
    {"MAX", Builtin::Max, 2, 2, "**", '?', true},
    {"MOD", Builtin::Mod, 2, 2, "NN", 'N', true},
    {"DESCEND", Builtin::Descend, 1, 1, "*", '?', true},
    {"DELETED", Builtin::Deleted, 0, 0, "", 'L', false},
    {"RECNO", Builtin::Recno, 0, 0, "", 'N', false},
    {"RECCOUNT", Builtin::Reccount, 0, 0, "", 'N', false},
    {"LASTREC", Builtin::Reccount, 0, 0, "", 'N', false},
    {"FOUND", Builtin::Found, 0, 0, "", 'L', false},
    {"EOF", Builtin::Eof, 0, 0, "", 'L', false},
    {"BOF", Builtin::Bof, 0, 0, "", 'L', false},
};

ValueType typeOfLetter(char c) {
  switch (c) {
    case 'C': return ValueType::Text;
    case 'N': return ValueType::Number;
    case 'D': return ValueType::Date;
    case 'L': return ValueType::Logical;
    default: return ValueType::Nil;
  }
}

bool accepts(char param, ValueType t) {
  switch (param) {
    case 'C': return isTextType(t);
    case '*': return t != ValueType::Nil;
    case 'X': return t != ValueType::Nil;
    default: return t == typeOfLetter(param);
  }
}

}  // namespace

const BuiltinSpec* findBuiltin(std::string_view name) {
  for (const auto& b : kBuiltins)
    if (name == b.name) return &b;
  return nullptr;
}

const BuiltinSpec& builtinSpec(Builtin id) {
  for (const auto& b : kBuiltins)
    if (b.id == id) return b;
  return kBuiltins[0];
}

bool checkBuiltinCall(const BuiltinSpec& spec, const std::vector<std::unique_ptr<Node>>& args,
                      ValueType* result, std::string* message) {
  int n = static_cast<int>(args.size());
  if (n < spec.minArgs || n > spec.maxArgs) {
    *message = std::string("Falsche Anzahl von Argumenten bei ") + spec.name;
    return false;
  }
  const std::string conflict = std::string("Typkonflikt bei ") + spec.name;
  for (int i = 0; i < n; ++i) {
    if (!accepts(spec.params[i], args[static_cast<size_t>(i)]->type)) {
      *message = conflict;
      return false;
    }
  }
  if (spec.result != '?') {
    *result = typeOfLetter(spec.result);
    return true;
  }
  switch (spec.id) {
    case Builtin::Iif: {
      ValueType a = args[1]->type, b = args[2]->type;
      if (isTextType(a) && isTextType(b)) *result = a == b ? a : ValueType::Text;
      else if (a == b) *result = a;
      else break;
      return true;
    }
    case Builtin::Min:
    case Builtin::Max: {
      ValueType a = args[0]->type, b = args[1]->type;
      if (a != b || (a != ValueType::Number && a != ValueType::Date)) break;
      *result = a;
      return true;
    }
    case Builtin::Descend: {
      ValueType a = args[0]->type;
      *result = isTextType(a) ? ValueType::Text : a == ValueType::Date ? ValueType::Number : a;
      return true;
    }
    default: break;
  }
  *message = conflict;
  return false;
}

}  // namespace zev::xbase::expr
