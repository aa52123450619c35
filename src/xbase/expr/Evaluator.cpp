#include "xbase/expr/Evaluator.h"

#include <algorithm>
#include <cmath>

#include "base/Cp850Collation.h"
#include "xbase/expr/Builtins.h"
#include "xbase/expr/FunctionRegistry.h"
#include "xbase/expr/Limits.h"
#include "xbase/expr/NumberFormat.h"
#include "xbase/expr/TextOps.h"
#include "xbase/expr/Transform.h"

namespace zev::xbase::expr {
namespace {

// Weekday and month names as CDOW() and CMONTH() give them (CP850).
const char* const kDayNames[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
const char* const kMonthNames[] = {"Januar", "Februar", "M\x84rz",     "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// Year, month and day of stored date bytes "yyyymmdd"; false when they are
// not all digits.
bool dateDigits(const uint8_t* p, size_t len, int& y, int& m, int& d) {
  if (len < 8) return false;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v[i] = p[i] - '0';
  }
  y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  m = v[4] * 10 + v[5];
  d = v[6] * 10 + v[7];
  return true;
}

zev::Date readDate(const uint8_t* p, size_t len) {
  int y, m, d;
  return dateDigits(p, len, y, m, d) ? zev::Date::fromYmd(y, m, d) : zev::Date();
}

bool dateBytesValid(const uint8_t* p, size_t len) {
  int y, m, d;
  if (!dateDigits(p, len, y, m, d)) return false;
  if (y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= 28) return true;  // every month has 28 days
  return zev::Date::isValidYmd(y, m, d);
}

// Date arithmetic stays within the years 1 to 9999; outside it gives the
// empty date.
zev::Date addDays(zev::Date d, double days) {
  static const int32_t kFirst = zev::Date::fromYmd(1, 1, 1).julian();
  static const int32_t kLast = zev::Date::fromYmd(9999, 12, 31).julian();
  if (d.isEmpty()) return d;
  int64_t jd = d.julian() + clampToInt(days);
  if (jd < kFirst || jd > kLast) return {};
  return zev::Date::fromJulian(static_cast<int32_t>(jd));
}

Value numberResult(double v, int dec, bool approx) {
  if (dec > 15) dec = 15;
  if (!approx) v = roundHalfAway(v, dec);
  Value r = Value::ofNumber(v, 0, dec);
  r.approx = approx;
  return r;
}

// Whether a comparison holds for an ordering result c (<0, 0, >0).
bool comparisonHolds(Op op, int c) {
  switch (op) {
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Le: return c <= 0;
    case Op::Gt: return c > 0;
    case Op::Ge: return c >= 0;
    default: return c == 0;
  }
}

int maxDec(const Value& a, const Value& b) { return a.dec > b.dec ? a.dec : b.dec; }

// A value of any type as text, for PADR() and friends.
std::string_view asText(const Value& v, std::string& tmp) {
  switch (v.type) {
    case ValueType::Text:
    case ValueType::Memo: return v.text;
    case ValueType::Number: {
      formatStr(v.number, defaultStrWidth(v), v.dec, tmp);
      size_t lead = tmp.find_first_not_of(' ');
      return std::string_view(tmp).substr(lead == std::string::npos ? tmp.size() : lead);
    }
    case ValueType::Date: tmp = v.date.toGerman(); return tmp;
    case ValueType::Logical: return v.logical ? "T" : "F";
    case ValueType::Nil: break;
  }
  return {};
}

bool isEmptyValue(const Value& v) {
  switch (v.type) {
    case ValueType::Text:
    case ValueType::Memo: return isBlankText(v.text);
    case ValueType::Number: return v.number == 0;
    case ValueType::Date: return v.date.isEmpty();
    case ValueType::Logical: return !v.logical;
    case ValueType::Nil: break;
  }
  return true;
}

}  // namespace

Evaluator::Evaluator(const EvalContext& ctx, std::vector<AreaSlot>* slots, LogicMode mode, bool blank,
                     bool copyFieldText)
    : ctx_(ctx), slots_(slots), mode_(mode), blank_(blank), copyFieldText_(copyFieldText) {
  refreshRecords();
}

void Evaluator::refreshRecords() {
  if (ctx_.area && !blank_) {
    rec_ = ctx_.area->recordBytes();
    recLen_ = rec_ ? ctx_.area->recordLength() : 0;
  }
  if (slots_)
    for (auto& s : *slots_) s.resolved = false;
}

bool Evaluator::fail(std::string message) {
  if (error_.isOk()) error_ = Status::invalid(std::move(message));
  return false;
}

bool Evaluator::checkLength(size_t n, const Node& node) {
  if (n <= kMaxTextLength) return true;
  return fail(node.kind == NodeKind::Call ? "Zeichenkette zu lang bei " + node.name : "Zeichenkette zu lang");
}

int Evaluator::currentYear() {
  if (year_ == 0) year_ = ctx_.platform->today().year();
  return year_;
}

bool Evaluator::resolveSlot(AreaSlot& s) {
  s.area = ctx_.resolver ? ctx_.resolver->areaByAlias(s.alias) : nullptr;
  if (!s.area) return fail("Arbeitsbereich nicht geöffnet: " + s.alias);
  s.rec = s.area->recordBytes();
  s.len = s.rec ? s.area->recordLength() : 0;
  s.resolved = true;
  return true;
}

uint8_t choosePlan(const Node& n) {
  const bool field0 = !n.args.empty() && n.args[0]->kind == NodeKind::Field;
  switch (n.kind) {
    case NodeKind::Binary:
      if (n.op == Op::And || n.op == Op::Or) return kPlanLogic;
      if (n.op == Op::Contains) {
        const Node& r = *n.args[1];
        if (r.kind == NodeKind::Call && r.builtin == Builtin::Upper && r.args[0]->kind == NodeKind::Field &&
            r.args[0]->type == ValueType::Text)
          return kPlanUpperSearch;
      }
      if (n.op >= Op::Eq && n.op <= Op::Ge && field0 && n.args[0]->type == ValueType::Number &&
          n.args[1]->kind == NodeKind::Literal && n.args[1]->type == ValueType::Number)
        return kPlanFieldCompare;
      return kPlanGeneral;
    case NodeKind::Call:
      return n.builtin == Builtin::Empty && field0 ? kPlanEmptyField : kPlanGeneral;
    default: return kPlanGeneral;
  }
}

bool Evaluator::eval(const Node& n, Value& out) {
  switch (n.plan) {
    case kPlanLogic: return logical(n, out);
    case kPlanEmptyField:
      if (!blank_) return emptyField(*n.args[0], out);
      break;
    case kPlanUpperSearch:
      if (!blank_ && !copyFieldText_) {
        bool handled = true;
        if (!containsInUpperField(n, out, &handled)) return false;
        if (handled) return true;
      }
      break;
    case kPlanFieldCompare:
      if (!blank_) return compareFieldWithLiteral(n, out);
      break;
    default: break;
  }
  switch (n.kind) {
    case NodeKind::Literal: out = n.literal; return true;
    case NodeKind::Field: return readField(n, out);
    case NodeKind::Unary: return unary(n, out);
    case NodeKind::Binary:
      if (!binary(n, out)) return false;
      break;
    case NodeKind::Call:
      if (!(n.builtin == Builtin::User ? userCall(n, out) : builtin(n, out))) return false;
      break;
  }
  // Texts made in the nodes' buffers count against one budget per
  // evaluation, so that many large intermediate texts cannot exhaust memory.
  if (out.text.size() > 4096 && out.text.data() == n.scratch.data()) {
    produced_ += out.text.size();
    if (produced_ > kMaxTextPerEvaluation) return fail("Ausdruck zu aufwendig");
  }
  return true;
}

bool Evaluator::blankField(const Node& n, Value& out) {
  switch (n.type) {
    case ValueType::Text: n.scratch.assign(n.field.len, ' '); out = Value::ofText(n.scratch); return true;
    case ValueType::Number: out = Value::ofNumber(0, n.field.len, n.field.dec); return true;
    case ValueType::Date: out = Value::ofDate({}); return true;
    case ValueType::Logical: out = Value::ofLogical(false); return true;
    default: out = Value::ofMemo({}); return true;
  }
}

bool Evaluator::fieldBytes(const Node& n, const RecordSource*& area, const uint8_t*& p) {
  const uint8_t* rec;
  size_t len;
  if (n.slot < 0) {
    if (!ctx_.area) return fail("Kein Arbeitsbereich geöffnet");
    area = ctx_.area;
    rec = rec_;
    len = recLen_;
  } else {
    AreaSlot& s = (*slots_)[static_cast<size_t>(n.slot)];
    if (!s.resolved && !resolveSlot(s)) return false;
    area = s.area;
    rec = s.rec;
    len = s.len;
  }
  const FieldDef& f = n.field;
  if (!rec || static_cast<size_t>(f.offset) + f.len > len) return fail("Datensatz passt nicht zum Feld " + n.name);
  p = rec + f.offset;
  return true;
}

// EMPTY() of a field, read from its bytes without making the value.
bool Evaluator::emptyField(const Node& n, Value& out) {
  const RecordSource* area;
  const uint8_t* p;
  if (n.type == ValueType::Memo || !fieldBytes(n, area, p)) {
    Value v;
    if (!readField(n, v)) return false;
    out = Value::ofLogical(isEmptyValue(v));
    return true;
  }
  const FieldDef& f = n.field;
  switch (n.type) {
    case ValueType::Date: out = Value::ofLogical(!dateBytesValid(p, f.len)); break;
    case ValueType::Number: out = Value::ofLogical(parseFieldNumber(p, f.len) == 0); break;
    case ValueType::Logical: out = Value::ofLogical(!(p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y')); break;
    default: out = Value::ofLogical(isBlankText(std::string_view(reinterpret_cast<const char*>(p), f.len))); break;
  }
  return true;
}

bool Evaluator::readField(const Node& n, Value& out) {
  if (blank_) return blankField(n, out);
  const RecordSource* area;
  const uint8_t* p;
  if (!fieldBytes(n, area, p)) return false;
  const FieldDef& f = n.field;
  switch (n.type) {
    case ValueType::Number: out = Value::ofNumber(parseFieldNumber(p, f.len), f.len, f.dec); return true;
    case ValueType::Date: out = Value::ofDate(readDate(p, f.len)); return true;
    case ValueType::Logical:
      out = Value::ofLogical(p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y');
      return true;
    case ValueType::Memo: {
      auto memo = area->memoBytes(n.fieldIndex);
      if (!memo) return fail(memo.status().message());
      n.scratch = std::move(memo).value();
      out = Value::ofMemo(n.scratch);
      return true;
    }
    default: {
      std::string_view text(reinterpret_cast<const char*>(p), f.len);
      if (copyFieldText_) {
        n.scratch.assign(text);
        text = n.scratch;
      }
      out = Value::ofText(text);
      return true;
    }
  }
}

bool Evaluator::unary(const Node& n, Value& out) {
  Value a{Value::Unset{}};
  if (!eval(*n.args[0], a)) return false;
  switch (n.op) {
    case Op::Not: out = Value::ofLogical(!a.logical); return true;
    case Op::Neg: out = a; out.number = -a.number == 0 ? 0 : -a.number; return true;
    default: out = a; return true;
  }
}

bool Evaluator::logical(const Node& n, Value& out) {
  Op op = n.op;
  if (mode_ == LogicMode::AllOr) op = Op::Or;
  if (mode_ == LogicMode::AllAnd) op = Op::And;
  if (!eval(*n.args[0], out)) return false;
  const bool a = out.logical;
  bool decided = op == Op::And ? !a : a;
  if (decided && mode_ != LogicMode::EveryPart) return true;
  if (!eval(*n.args[1], out)) return false;
  const bool b = out.logical;
  out = Value::ofLogical(op == Op::And ? (a && b) : (a || b));
  return true;
}

const Value* Evaluator::operand(const Node& n, Value& tmp) {
  if (n.kind == NodeKind::Literal) return &n.literal;
  return eval(n, tmp) ? &tmp : nullptr;
}

// needle $ UPPER(field), the usual search by name: the field's bytes are
// compared in upper case where they stand, without making the upper-case
// copy. false in *handled when the texts are too long for a plain search.
bool Evaluator::containsInUpperField(const Node& n, Value& out, bool* handled) {
  const Node& fieldNode = *n.args[1]->args[0];
  Value tmp{Value::Unset{}};
  const Value* needle = operand(*n.args[0], tmp);
  const RecordSource* area;
  const uint8_t* p;
  if (!needle || !fieldBytes(fieldNode, area, p)) return false;
  std::string_view nd = needle->text;
  const size_t len = fieldNode.field.len;
  if (nd.size() * len > (1u << 16)) {
    *handled = false;
    return true;
  }
  // An empty text is contained in no text (dBASE: "" $ "abc" is .F.).
  bool found = false;
  if (!nd.empty() && nd.size() <= len) {
    const uint8_t first = static_cast<uint8_t>(nd[0]);
    for (size_t i = 0; i + nd.size() <= len && !found; ++i) {
      if (Cp850Collation::upper(p[i]) != first) continue;
      size_t j = 1;
      while (j < nd.size() && Cp850Collation::upper(p[i + j]) == static_cast<uint8_t>(nd[j])) ++j;
      found = j == nd.size();
    }
  }
  out = Value::ofLogical(found);
  return true;
}

bool Evaluator::compareFieldWithLiteral(const Node& n, Value& out) {
  const Node& f = *n.args[0];
  const RecordSource* area;
  const uint8_t* p;
  if (!fieldBytes(f, area, p)) return false;
  const double a = parseFieldNumber(p, f.field.len);
  const double b = n.args[1]->literal.number;
  out = Value::ofLogical(comparisonHolds(n.op, a < b ? -1 : a > b ? 1 : 0));
  return true;
}

bool Evaluator::binary(const Node& n, Value& out) {
  if (n.op == Op::And || n.op == Op::Or) return logical(n, out);
  Value ta{Value::Unset{}}, tb{Value::Unset{}};
  const Value* pa = operand(*n.args[0], ta);
  if (!pa) return false;
  const Value* pb = operand(*n.args[1], tb);
  if (!pb) return false;
  const Value& a = *pa;
  const Value& b = *pb;
  std::string& s = n.scratch;
  switch (n.op) {
    case Op::Add:
      if (a.type == ValueType::Number && b.type == ValueType::Number) {
        out = numberResult(a.number + b.number, maxDec(a, b), a.approx || b.approx);
      } else if (a.isText()) {
        if (!checkLength(a.text.size() + b.text.size(), n)) return false;
        s.assign(a.text);
        s.append(b.text);
        out = Value::ofText(s);
      } else if (a.type == ValueType::Date) {
        out = Value::ofDate(addDays(a.date, b.number));
      } else {
        out = Value::ofDate(addDays(b.date, a.number));
      }
      return true;
    case Op::Sub:
      if (a.type == ValueType::Number) {
        out = numberResult(a.number - b.number, maxDec(a, b), a.approx || b.approx);
      } else if (a.isText()) {
        // Trailing blanks of the left side move to the end.
        if (!checkLength(a.text.size() + b.text.size(), n)) return false;
        size_t keep = a.text.find_last_not_of(' ');
        keep = keep == std::string_view::npos ? 0 : keep + 1;
        s.assign(a.text.substr(0, keep));
        s.append(b.text);
        s.append(a.text.size() - keep, ' ');
        out = Value::ofText(s);
      } else if (b.type == ValueType::Date) {
        out = Value::ofNumber(static_cast<double>(a.date.julian()) - b.date.julian());
      } else {
        out = Value::ofDate(addDays(a.date, -b.number));
      }
      return true;
    case Op::Mul: out = numberResult(a.number * b.number, a.dec + b.dec, a.approx || b.approx); return true;
    case Op::Div:
      if (b.number == 0) out = numberResult(0, maxDec(a, b), false);
      else out = numberResult(a.number / b.number, maxDec(a, b) < 2 ? 2 : maxDec(a, b), true);
      return true;
    case Op::Mod:
      if (b.number == 0) out = numberResult(0, maxDec(a, b), false);
      else out = numberResult(std::fmod(a.number, b.number), maxDec(a, b), a.approx || b.approx);
      return true;
    case Op::Pow: out = numberResult(std::pow(a.number, b.number), maxDec(a, b), true); return true;
    case Op::Contains:
      out = Value::ofLogical(!a.text.empty() && findText(b.text, a.text) != std::string_view::npos);
      return true;
    default: break;
  }
  // Comparisons.
  int c = 0;
  if (a.isText()) {
    if (n.op == Op::ExactEq) {
      out = Value::ofLogical(a.text == b.text);
      return true;
    }
    c = compareText(a.text, b.text);
  } else if (a.type == ValueType::Number) {
    c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  } else if (a.type == ValueType::Date) {
    c = a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
  } else if (a.type == ValueType::Logical) {
    c = static_cast<int>(a.logical) - static_cast<int>(b.logical);
  }
  out = Value::ofLogical(comparisonHolds(n.op, c));
  return true;
}

bool Evaluator::userCall(const Node& n, Value& out) {
  auto& args = n.argValues;
  for (size_t i = 0; i < n.args.size(); ++i)
    if (!eval(*n.args[i], args[i])) return false;
  const UserFunction& f = *n.function;
  if (blank_ || !f.fn) {
    switch (n.type) {
      case ValueType::Text: n.scratch.assign(static_cast<size_t>(f.width < 0 ? 0 : f.width), ' '); out = Value::ofText(n.scratch); break;
      case ValueType::Memo: out = Value::ofMemo({}); break;
      case ValueType::Number: out = Value::ofNumber(0, f.width, f.dec); break;
      case ValueType::Date: out = Value::ofDate({}); break;
      case ValueType::Logical: out = Value::ofLogical(false); break;
      case ValueType::Nil: out = Value(); break;
    }
    return true;
  }
  Value result;
  UserCall call(std::span<const Value>(args.data(), n.args.size()), ctx_, result, n.scratch);
  Status st = f.fn(call);
  refreshRecords();
  if (!st) return fail(st.message().empty() ? "Fehler in " + n.name : st.message());
  if (result.type != n.type && !(isTextType(result.type) && isTextType(n.type)))
    return fail("Typkonflikt bei " + n.name);
  if (result.isText() && !checkLength(result.text.size(), n)) return false;
  out = result;
  return true;
}

bool Evaluator::areaState(const Node& n, Value& out) {
  const RecordSource* a = ctx_.area;
  if (blank_) {
    out = n.type == ValueType::Logical ? Value::ofLogical(false) : Value::ofNumber(0, 7);
    return true;
  }
  if (!a) return fail("Kein Arbeitsbereich geöffnet");
  switch (n.builtin) {
    case Builtin::Deleted: out = Value::ofLogical(a->isDeleted()); break;
    case Builtin::Recno: out = Value::ofNumber(a->recNo(), 7); break;
    case Builtin::Reccount: out = Value::ofNumber(a->recCount(), 7); break;
    case Builtin::Found: out = Value::ofLogical(a->found()); break;
    case Builtin::Eof: out = Value::ofLogical(a->eof()); break;
    default: out = Value::ofLogical(a->bof()); break;
  }
  return true;
}

bool Evaluator::builtin(const Node& n, Value& out) {
  const Builtin id = n.builtin;
  if (id == Builtin::Iif) {
    Value c;
    if (!eval(*n.args[0], c)) return false;
    if (mode_ == LogicMode::EveryPart) {
      Value other;
      if (!eval(*n.args[c.logical ? 2 : 1], other)) return false;
    }
    return eval(*n.args[c.logical ? 1 : 2], out);
  }
  switch (id) {
    case Builtin::Deleted: case Builtin::Recno: case Builtin::Reccount:
    case Builtin::Found: case Builtin::Eof: case Builtin::Bof:
      return areaState(n, out);
    default: break;
  }
  Value* av = n.argValues.data();
  const size_t argc = n.args.size();
  for (size_t i = 0; i < argc; ++i)
    if (!eval(*n.args[i], av[i])) return false;
  std::string& s = n.scratch;
  auto text = [&](std::string_view t) { out = Value::ofText(t); return true; };
  auto intArg = [&](size_t i, int64_t fallback) { return i < argc ? clampToInt(av[i].number) : fallback; };
  const std::string_view t0 = argc > 0 ? av[0].text : std::string_view();

  switch (id) {
    case Builtin::Dtos: s = av[0].date.toDtos(); return text(s);
    case Builtin::Dtoc: s = av[0].date.toGerman(); return text(s);
    case Builtin::Ctod: {
      auto d = zev::Date::parseGerman(t0, currentYear());
      out = Value::ofDate(d ? *d : zev::Date());
      return true;
    }
    case Builtin::Date: out = Value::ofDate(ctx_.platform->today()); return true;
    case Builtin::Time: s = ctx_.platform->now().timeText(); return text(s);
    case Builtin::Year: out = Value::ofNumber(av[0].date.year(), 5); return true;
    case Builtin::Month: out = Value::ofNumber(av[0].date.month(), 3); return true;
    case Builtin::Day: out = Value::ofNumber(av[0].date.day(), 3); return true;
    case Builtin::Dow: out = Value::ofNumber(av[0].date.dayOfWeek(), 3); return true;
    case Builtin::Cdow: {
      int d = av[0].date.dayOfWeek();
      return text(d == 0 ? "" : kDayNames[d - 1]);
    }
    case Builtin::Cmonth: {
      int m = av[0].date.month();
      return text(m == 0 ? "" : kMonthNames[m - 1]);
    }
    case Builtin::Str:
    case Builtin::StrZero: {
      int64_t width = argc > 1 ? clampToInt(av[1].number) : defaultStrWidth(av[0]);
      int64_t dec = argc > 2 ? clampToInt(av[2].number) : argc > 1 ? 0 : av[0].dec;
      if (width < 1) width = defaultStrWidth(av[0]);
      if (!checkLength(static_cast<size_t>(width), n)) return false;
      if (dec < 0) dec = 0;
      if (dec > width) dec = width;
      if (id == Builtin::Str) formatStr(av[0].number, static_cast<int>(width), static_cast<int>(dec), s);
      else formatStrZero(av[0].number, static_cast<int>(width), static_cast<int>(dec), s);
      return text(s);
    }
    case Builtin::Val: out = valOf(t0); return true;
    case Builtin::Upper:
    case Builtin::Lower:
      s.resize(t0.size());
      for (size_t i = 0; i < t0.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(t0[i]);
        s[i] = static_cast<char>(id == Builtin::Upper ? Cp850Collation::upper(b) : Cp850Collation::lower(b));
      }
      return text(s);
    case Builtin::Substr: {
      int64_t len = static_cast<int64_t>(t0.size());
      int64_t start = intArg(1, 1);
      int64_t from = start > 0 ? start - 1 : start < 0 ? len + start : 0;
      if (from < 0) from = 0;
      if (from >= len) return text({});
      int64_t count = intArg(2, len - from);
      if (count <= 0) return text({});
      return text(t0.substr(static_cast<size_t>(from), static_cast<size_t>(count)));
    }
    case Builtin::Left: {
      int64_t k = intArg(1, 0);
      return text(k <= 0 ? std::string_view() : t0.substr(0, static_cast<size_t>(k)));
    }
    case Builtin::Right: {
      int64_t k = intArg(1, 0);
      if (k <= 0) return text({});
      size_t kk = static_cast<size_t>(k);
      return text(kk >= t0.size() ? t0 : t0.substr(t0.size() - kk));
    }
    case Builtin::Trim: {
      size_t e = t0.find_last_not_of(' ');
      return text(e == std::string_view::npos ? std::string_view() : t0.substr(0, e + 1));
    }
    case Builtin::Ltrim: {
      size_t b = t0.find_first_not_of(' ');
      return text(b == std::string_view::npos ? std::string_view() : t0.substr(b));
    }
    case Builtin::Alltrim: {
      size_t b = t0.find_first_not_of(' ');
      if (b == std::string_view::npos) return text({});
      return text(t0.substr(b, t0.find_last_not_of(' ') + 1 - b));
    }
    case Builtin::Len: out = Value::ofNumber(static_cast<double>(t0.size())); return true;
    case Builtin::At:
    case Builtin::Rat: {
      size_t p = id == Builtin::At ? findText(av[1].text, t0) : findLastText(av[1].text, t0);
      out = Value::ofNumber(p == std::string_view::npos ? 0 : static_cast<double>(p + 1));
      return true;
    }
    case Builtin::Space: {
      int64_t k = intArg(0, 0);
      if (k < 0) k = 0;
      if (!checkLength(static_cast<size_t>(k), n)) return false;
      s.assign(static_cast<size_t>(k), ' ');
      return text(s);
    }
    case Builtin::Replicate: {
      int64_t k = intArg(1, 0);
      if (k <= 0 || t0.empty()) return text({});
      if (static_cast<uint64_t>(k) > kMaxTextLength / t0.size()) return checkLength(kMaxTextLength + 1, n);
      // Doubling copies: linear in the length of the result.
      const size_t total = t0.size() * static_cast<size_t>(k);
      s.clear();
      s.reserve(total);
      s.append(t0);
      while (s.size() < total) s.append(s.data(), std::min(s.size(), total - s.size()));
      return text(s);
    }
    case Builtin::Padr:
    case Builtin::Padl:
    case Builtin::Padc: {
      std::string tmp;
      std::string_view src = asText(av[0], tmp);
      int64_t k = intArg(1, 0);
      if (k <= 0) return text({});
      if (!checkLength(static_cast<size_t>(k), n)) return false;
      size_t width = static_cast<size_t>(k);
      char fill = argc > 2 && !av[2].text.empty() ? av[2].text[0] : ' ';
      if (src.size() >= width) {
        s.assign(src.substr(0, width));
        return text(s);
      }
      size_t pad = width - src.size();
      size_t before = id == Builtin::Padl ? pad : id == Builtin::Padc ? pad / 2 : 0;
      s.assign(before, fill);
      s.append(src);
      s.append(pad - before, fill);
      return text(s);
    }
    case Builtin::Stuff: {
      int64_t len = static_cast<int64_t>(t0.size());
      int64_t start = intArg(1, 1);
      if (start < 1) start = 1;
      if (start > len + 1) start = len + 1;
      int64_t del = intArg(2, 0);
      if (del < 0) del = 0;
      if (del > len - (start - 1)) del = len - (start - 1);
      if (!checkLength(t0.size() + av[3].text.size(), n)) return false;
      s.assign(t0.substr(0, static_cast<size_t>(start - 1)));
      s.append(av[3].text);
      s.append(t0.substr(static_cast<size_t>(start - 1 + del)));
      return text(s);
    }
    case Builtin::Strtran: {
      std::string_view search = av[1].text;
      std::string_view repl = argc > 2 ? av[2].text : std::string_view();
      int64_t first = intArg(3, 1);
      int64_t count = intArg(4, -1);
      if (search.empty()) return text(t0);
      s.clear();
      size_t pos = 0;
      int64_t seen = 0, done = 0;
      for (size_t at; (at = findText(t0, search, pos)) != std::string_view::npos;) {
        ++seen;
        s.append(t0.substr(pos, at - pos));
        if (seen >= first && (count < 0 || done < count)) {
          s.append(repl);
          ++done;
        } else {
          s.append(search);
        }
        pos = at + search.size();
        if (!checkLength(s.size(), n)) return false;
      }
      s.append(t0.substr(pos));
      if (!checkLength(s.size(), n)) return false;
      return text(s);
    }
    case Builtin::Transform: {
      std::string err;
      if (!transformValue(av[0], av[1].text, s, &err)) return fail(err);
      if (!checkLength(s.size(), n)) return false;
      return text(s);
    }
    case Builtin::Chr: {
      int64_t c = intArg(0, 0);
      s.assign(1, static_cast<char>(static_cast<uint8_t>(c & 0xFF)));
      return text(s);
    }
    case Builtin::Asc:
      out = Value::ofNumber(t0.empty() ? 0 : static_cast<uint8_t>(t0[0]));
      return true;
    case Builtin::Empty: out = Value::ofLogical(isEmptyValue(av[0])); return true;
    case Builtin::Int: out = Value::ofNumber(std::trunc(av[0].number)); return true;
    case Builtin::Abs: out = av[0]; out.number = std::fabs(av[0].number); return true;
    case Builtin::Round: {
      int64_t d = intArg(1, 0);
      if (d > 15) d = 15;
      if (d < -22) d = -22;
      out = Value::ofNumber(roundHalfAway(av[0].number, static_cast<int>(d)), 0, d > 0 ? static_cast<int>(d) : 0);
      return true;
    }
    case Builtin::Min:
    case Builtin::Max: {
      bool less = av[0].type == ValueType::Date ? av[0].date < av[1].date : av[0].number < av[1].number;
      out = (id == Builtin::Min) == less ? av[0] : av[1];
      return true;
    }
    case Builtin::Mod: {
      double a = av[0].number, b = av[1].number;
      if (b == 0) {
        out = numberResult(0, maxDec(av[0], av[1]), false);
        return true;
      }
      double r = std::fmod(a, b);
      if (r != 0 && ((r < 0) != (b < 0))) r += b;
      out = numberResult(r, maxDec(av[0], av[1]), av[0].approx || av[1].approx);
      return true;
    }
    case Builtin::Descend:
      switch (av[0].type) {
        case ValueType::Text:
        case ValueType::Memo:
          s.resize(t0.size());
          for (size_t i = 0; i < t0.size(); ++i) s[i] = static_cast<char>(descendByte(static_cast<uint8_t>(t0[i])));
          return text(s);
        case ValueType::Number: out = av[0]; out.number = -av[0].number; return true;
        case ValueType::Date: out = Value::ofNumber(-static_cast<double>(av[0].date.julian())); return true;
        case ValueType::Logical: out = Value::ofLogical(!av[0].logical); return true;
        case ValueType::Nil: out = av[0]; return true;
      }
      return true;
    default: break;
  }
  return fail("Unbekannte Funktion: " + n.name);
}

}  // namespace zev::xbase::expr
