#include "xbase/expr/Parser.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "xbase/expr/Builtins.h"
#include "xbase/expr/FunctionRegistry.h"
#include "xbase/expr/Limits.h"
#include "xbase/expr/NumberFormat.h"

namespace zev::xbase::expr {
namespace {

ValueType fieldType(char t) {
  switch (t) {
    case 'N': case 'F': return ValueType::Number;
    case 'D': return ValueType::Date;
    case 'L': return ValueType::Logical;
    case 'M': return ValueType::Memo;
    default: return ValueType::Text;  // C, and foreign types as their raw bytes
  }
}

// Result type of a binary operator, or Nil when the operand types do not fit.
ValueType binaryType(Op op, ValueType a, ValueType b) {
  const bool texts = isTextType(a) && isTextType(b);
  const bool numbers = a == ValueType::Number && b == ValueType::Number;
  switch (op) {
    case Op::Add:
      if (numbers) return ValueType::Number;
      if (texts) return ValueType::Text;
      if ((a == ValueType::Date && b == ValueType::Number) || (a == ValueType::Number && b == ValueType::Date))
        return ValueType::Date;
      return ValueType::Nil;
    case Op::Sub:
      if (numbers) return ValueType::Number;
      if (texts) return ValueType::Text;
      if (a == ValueType::Date && b == ValueType::Number) return ValueType::Date;
      if (a == ValueType::Date && b == ValueType::Date) return ValueType::Number;
      return ValueType::Nil;
    case Op::Mul: case Op::Div: case Op::Mod: case Op::Pow:
      return numbers ? ValueType::Number : ValueType::Nil;
    case Op::Contains:
      return texts ? ValueType::Logical : ValueType::Nil;
    case Op::And: case Op::Or:
      return a == ValueType::Logical && b == ValueType::Logical ? ValueType::Logical : ValueType::Nil;
    default:  // comparisons
      return texts || (a == b && a != ValueType::Nil) ? ValueType::Logical : ValueType::Nil;
  }
}

}  // namespace

Parser::Parser(std::string_view source, const CompileOptions& options, const RecordSource* area, Platform* platform,
               std::vector<AreaSlot>* slots)
    : src_(source), options_(options), area_(area), platform_(platform), slots_(slots), lexer_(source) {}

Parser::NodePtr Parser::fail(std::string message) {
  if (error_.isOk()) error_ = Status::invalid(std::move(message));
  return nullptr;
}

size_t Parser::column(uint32_t pos) const {
  return (options_.sourceIsCp850 ? pos : utf8Length(src_.substr(0, pos))) + 1;
}

Parser::NodePtr Parser::failAt(std::string message, uint32_t pos) {
  return fail(message + " bei Position " + std::to_string(column(pos)));
}

Parser::NodePtr Parser::syntaxError() {
  if (tok_.kind == Tok::Error && tok_.text != "Syntaxfehler") return fail(std::string(tok_.text));
  if (tok_.kind == Tok::End) return fail("Unerwartetes Ende des Ausdrucks");
  return failAt("Syntaxfehler", tok_.pos);
}

bool Parser::enter() {
  if (++nesting_ > kMaxNesting) {
    fail("Ausdruck zu tief verschachtelt");
    return false;
  }
  return true;
}

Result<std::unique_ptr<Node>> Parser::parse() {
  advance();
  if (tok_.kind == Tok::End) return Status::invalid("Leerer Ausdruck");
  NodePtr root = parseOr();
  if (root && tok_.kind != Tok::End) root = tok_.kind == Tok::RParen ? fail("Klammer zu viel") : syntaxError();
  if (!root) return error_.isOk() ? Status::invalid("Syntaxfehler") : error_;
  return root;
}

Parser::NodePtr Parser::newNode(NodeKind kind, uint32_t pos) {
  if (++nodes_ > kMaxNodes) return fail("Ausdruck zu lang");
  auto n = std::make_unique<Node>();
  n->kind = kind;
  n->position = pos;
  return n;
}

Parser::NodePtr Parser::literal(Value v, uint32_t pos) {
  NodePtr n = newNode(NodeKind::Literal, pos);
  if (!n) return nullptr;
  n->type = v.type == ValueType::Memo ? ValueType::Text : v.type;
  n->literal = v;
  n->literal.type = n->type;
  if (v.isText()) {
    literalBytes_ += v.text.size();
    if (literalBytes_ > kMaxLiteralBytes) return fail("Ausdruck zu lang");
    n->literalText.assign(v.text);
    n->literal.text = n->literalText;
  }
  return n;
}

// Checks the height of a new inner node and folds it into a literal when all
// its operands are literals and it depends on nothing else.
Parser::NodePtr Parser::finish(NodePtr n, bool pure) {
  bool constant = pure;
  int height = 0;
  for (const auto& a : n->args) {
    if (a->height > height) height = a->height;
    if (a->kind != NodeKind::Literal) constant = false;
  }
  if (height + 1 > kMaxTreeHeight) return fail("Ausdruck zu tief verschachtelt");
  n->height = static_cast<uint16_t>(height + 1);
  if (!constant) {
    n->plan = choosePlan(*n);
    return n;
  }
  EvalContext ctx;
  ctx.platform = platform_;
  Evaluator ev(ctx, nullptr, LogicMode::Normal, false, false);
  Value v;
  if (!ev.eval(*n, v)) return fail(ev.error().message());
  nodes_ -= n->args.size();
  return literal(v, n->position);
}

Parser::NodePtr Parser::unary(Op op, uint32_t pos, NodePtr a) {
  bool ok = op == Op::Not ? a->type == ValueType::Logical : a->type == ValueType::Number;
  if (!ok) return fail(std::string("Typkonflikt bei ") + opText(op));
  NodePtr n = newNode(NodeKind::Unary, pos);
  if (!n) return nullptr;
  n->op = op;
  n->type = a->type;
  n->args.push_back(std::move(a));
  return finish(std::move(n), true);
}

Parser::NodePtr Parser::binary(Op op, uint32_t pos, NodePtr a, NodePtr b) {
  ValueType t = binaryType(op, a->type, b->type);
  if (t == ValueType::Nil) return fail(std::string("Typkonflikt bei ") + opText(op));
  NodePtr n = newNode(NodeKind::Binary, pos);
  if (!n) return nullptr;
  n->op = op;
  n->type = t;
  n->args.push_back(std::move(a));
  n->args.push_back(std::move(b));
  return finish(std::move(n), true);
}

Parser::NodePtr Parser::parseOr() {
  NodePtr left = parseAnd();
  while (left && tok_.kind == Tok::Or) {
    uint32_t pos = tok_.pos;
    advance();
    NodePtr right = parseAnd();
    if (!right) return nullptr;
    left = binary(Op::Or, pos, std::move(left), std::move(right));
  }
  return left;
}

Parser::NodePtr Parser::parseAnd() {
  NodePtr left = parseNot();
  while (left && tok_.kind == Tok::And) {
    uint32_t pos = tok_.pos;
    advance();
    NodePtr right = parseNot();
    if (!right) return nullptr;
    left = binary(Op::And, pos, std::move(left), std::move(right));
  }
  return left;
}

Parser::NodePtr Parser::parseNot() {
  if (tok_.kind != Tok::Not) return parseRelation();
  uint32_t pos = tok_.pos;
  if (!enter()) return nullptr;
  advance();
  NodePtr a = parseNot();
  leave();
  return a ? unary(Op::Not, pos, std::move(a)) : nullptr;
}

Parser::NodePtr Parser::parseRelation() {
  NodePtr left = parseSum();
  while (left) {
    Op op;
    switch (tok_.kind) {
      case Tok::Eq: op = Op::Eq; break;
      case Tok::ExactEq: op = Op::ExactEq; break;
      case Tok::Ne: op = Op::Ne; break;
      case Tok::Lt: op = Op::Lt; break;
      case Tok::Le: op = Op::Le; break;
      case Tok::Gt: op = Op::Gt; break;
      case Tok::Ge: op = Op::Ge; break;
      case Tok::Dollar: op = Op::Contains; break;
      default: return left;
    }
    uint32_t pos = tok_.pos;
    advance();
    NodePtr right = parseSum();
    if (!right) return nullptr;
    left = binary(op, pos, std::move(left), std::move(right));
  }
  return left;
}

Parser::NodePtr Parser::parseSum() {
  NodePtr left = parseProduct();
  while (left && (tok_.kind == Tok::Plus || tok_.kind == Tok::Minus)) {
    Op op = tok_.kind == Tok::Plus ? Op::Add : Op::Sub;
    uint32_t pos = tok_.pos;
    advance();
    NodePtr right = parseProduct();
    if (!right) return nullptr;
    left = binary(op, pos, std::move(left), std::move(right));
  }
  return left;
}

Parser::NodePtr Parser::parseProduct() {
  NodePtr left = parsePower();
  while (left && (tok_.kind == Tok::Star || tok_.kind == Tok::Slash || tok_.kind == Tok::Percent)) {
    Op op = tok_.kind == Tok::Star ? Op::Mul : tok_.kind == Tok::Slash ? Op::Div : Op::Mod;
    uint32_t pos = tok_.pos;
    advance();
    NodePtr right = parsePower();
    if (!right) return nullptr;
    left = binary(op, pos, std::move(left), std::move(right));
  }
  return left;
}

Parser::NodePtr Parser::parsePower() {
  NodePtr left = parseUnary();
  while (left && tok_.kind == Tok::Power) {
    uint32_t pos = tok_.pos;
    advance();
    NodePtr right = parseUnary();
    if (!right) return nullptr;
    left = binary(Op::Pow, pos, std::move(left), std::move(right));
  }
  return left;
}

Parser::NodePtr Parser::parseUnary() {
  if (tok_.kind != Tok::Minus && tok_.kind != Tok::Plus) return parsePrimary();
  Op op = tok_.kind == Tok::Minus ? Op::Neg : Op::Pos;
  uint32_t pos = tok_.pos;
  if (!enter()) return nullptr;
  advance();
  NodePtr a = parseUnary();
  leave();
  return a ? unary(op, pos, std::move(a)) : nullptr;
}

Parser::NodePtr Parser::parsePrimary() {
  uint32_t pos = tok_.pos;
  switch (tok_.kind) {
    case Tok::Number: {
      Value v = valOf(tok_.text);
      advance();
      return literal(v, pos);
    }
    case Tok::String: {
      std::string text = options_.sourceIsCp850 ? std::string(tok_.text) : utf8ToCp850(tok_.text);
      advance();
      return literal(Value::ofText(text), pos);
    }
    case Tok::True:
    case Tok::False: {
      bool b = tok_.kind == Tok::True;
      advance();
      return literal(Value::ofLogical(b), pos);
    }
    case Tok::LParen: {
      if (!enter()) return nullptr;
      advance();
      NodePtr inner = parseOr();
      leave();
      if (!inner) return nullptr;
      if (tok_.kind != Tok::RParen) return tok_.kind == Tok::End ? fail("Klammer nicht geschlossen") : syntaxError();
      advance();
      return inner;
    }
    case Tok::Ident: {
      // A word with letters beyond ASCII names no field, alias or function
      // (their names are ASCII); mostly it is text without quotes.
      if (std::any_of(tok_.text.begin(), tok_.text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        std::string written = options_.sourceIsCp850 ? cp850ToUtf8(tok_.text) : std::string(tok_.text);
        advance();
        return failAt((tok_.kind == Tok::LParen ? "Unbekannte Funktion: " : "Unbekanntes Feld: ") + written, pos);
      }
      std::string name = toUpperAscii(tok_.text);
      advance();
      if (tok_.kind == Tok::LParen) return parseCall(std::move(name), pos);
      if (tok_.kind != Tok::Arrow) return parseName("", std::move(name), pos);
      advance();
      if (tok_.kind != Tok::Ident) return syntaxError();
      std::string field = toUpperAscii(tok_.text);
      advance();
      return parseName(std::move(name), std::move(field), pos);
    }
    default: return syntaxError();
  }
}

Parser::NodePtr Parser::parseCall(std::string name, uint32_t pos) {
  if (!enter()) return nullptr;
  advance();  // (
  NodePtr n = newNode(NodeKind::Call, pos);
  if (!n) return nullptr;
  if (tok_.kind != Tok::RParen) {
    for (;;) {
      NodePtr a = parseOr();
      if (!a) return nullptr;
      n->args.push_back(std::move(a));
      if (tok_.kind == Tok::Comma) {
        advance();
        continue;
      }
      if (tok_.kind == Tok::RParen) break;
      return tok_.kind == Tok::End ? fail("Klammer nicht geschlossen") : syntaxError();
    }
  }
  advance();  // )
  leave();
  n->name = name;
  if (const BuiltinSpec* spec = findBuiltin(name)) {
    std::string message;
    if (!checkBuiltinCall(*spec, n->args, &n->type, &message)) return fail(message);
    n->builtin = spec->id;
    n->argValues.resize(n->args.size());
    return finish(std::move(n), spec->pure);
  }
  auto fn = options_.functions ? options_.functions->function(name) : nullptr;
  if (!fn) return failAt("Unbekannte Funktion: " + name, pos);
  size_t argc = n->args.size();
  if (argc < static_cast<size_t>(fn->minArgs) || argc > fn->params.size())
    return fail("Falsche Anzahl von Argumenten bei " + name);
  for (size_t i = 0; i < argc; ++i) {
    ValueType want = fn->params[i], got = n->args[i]->type;
    if (want != ValueType::Nil && want != got && !(isTextType(want) && isTextType(got)))
      return fail("Typkonflikt bei " + name);
  }
  n->builtin = Builtin::User;
  n->type = fn->result;
  n->function = std::move(fn);
  n->argValues.resize(argc);
  hasUserCalls_ = true;
  return finish(std::move(n), false);
}

int Parser::slotFor(const std::string& alias) {
  for (size_t i = 0; i < slots_->size(); ++i)
    if ((*slots_)[i].alias == alias) return static_cast<int>(i);
  if (slots_->size() >= kMaxAliases) return -1;
  AreaSlot s;
  s.alias = alias;
  slots_->push_back(std::move(s));
  return static_cast<int>(slots_->size() - 1);
}

Parser::NodePtr Parser::parseName(std::string alias, std::string name, uint32_t pos) {
  const std::string written = alias.empty() ? name : alias + "->" + name;
  if (options_.functions) {
    if (const std::string* fnName = options_.functions->pseudoField(alias, name)) {
      auto fn = options_.functions->function(*fnName);
      if (!fn) return fail("Unbekannte Funktion: " + *fnName);
      if (fn->minArgs > 0) return fail("Falsche Anzahl von Argumenten bei " + *fnName);
      NodePtr n = newNode(NodeKind::Call, pos);
      if (!n) return nullptr;
      n->builtin = Builtin::User;
      n->name = *fnName;
      n->pseudoField = name;
      n->alias = alias;
      n->type = fn->result;
      n->function = std::move(fn);
      hasUserCalls_ = true;
      return n;
    }
  }
  const RecordSource* area = nullptr;
  int slot = -1;
  if (alias.empty() || alias == "FIELD" || (area_ && alias == area_->alias())) {
    area = area_;
    if (alias == "FIELD") alias.clear();
  } else {
    area = options_.resolver ? options_.resolver->areaByAlias(alias) : nullptr;
    if (!area) return failAt("Unbekannter Alias: " + alias, pos);
    slot = slotFor(alias);
    if (slot < 0) return fail("Zu viele Arbeitsbereiche im Ausdruck");
  }
  int index = area ? area->fieldIndex(name) : -1;
  if (index < 0 || static_cast<size_t>(index) >= area->fieldDefs().size()) return failAt("Unbekanntes Feld: " + written, pos);
  NodePtr n = newNode(NodeKind::Field, pos);
  if (!n) return nullptr;
  n->field = area->fieldDefs()[static_cast<size_t>(index)];
  n->fieldIndex = index;
  n->name = toUpperAscii(n->field.name);
  n->alias = alias;
  n->slot = slot;
  n->type = fieldType(n->field.type);
  return n;
}

const char* opText(Op op) {
  switch (op) {
    case Op::Neg: case Op::Sub: return "-";
    case Op::Pos: case Op::Add: return "+";
    case Op::Not: return ".NOT.";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::Mod: return "%";
    case Op::Pow: return "**";
    case Op::Eq: return "=";
    case Op::ExactEq: return "==";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    case Op::Contains: return "$";
    case Op::And: return ".AND.";
    case Op::Or: return ".OR.";
  }
  return "?";
}

}  // namespace zev::xbase::expr
