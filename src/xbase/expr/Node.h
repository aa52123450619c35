// The compiled form of an expression: a tree of nodes that other code may
// walk (the SQL translation of server mode, report layouts, tools). Every
// node knows its result type, checked when the expression was compiled.
//
//   Literal   a constant (also what constant sub-expressions were folded
//             into, e.g. CTOD("01.01.2024") becomes a date literal)
//   Field     a field of a work area: `alias` is "" for the current area
//             (a bare name or FIELD->NAME), else the alias as written in
//             upper case; `field` is the definition found at compile time
//   Unary     `op` Neg, Pos or Not with one operand in `args`
//   Binary    `op` with the two operands in `args`
//   Call      a function: `builtin` names a built-in one, or is User for a
//             function registered by the program (`name` holds its name);
//             a pseudo-field such as SUMOBG is a Call of its function with
//             `pseudoField` (and `alias`) keeping the name as written
//
// The tree is read-only for its users; the `scratch` members belong to the
// evaluator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xbase/FieldDef.h"
#include "xbase/expr/Value.h"

namespace zev::xbase::expr {

enum class NodeKind : uint8_t { Literal, Field, Unary, Binary, Call };

enum class Op : uint8_t {
  Neg,       // -a
  Pos,       // +a
  Not,       // .NOT. a, !a
  Add,       // a + b (numbers, text concatenation, date + days)
  Sub,       // a - b (numbers, text with trailing blanks moved, date - days, date - date)
  Mul,       // a * b
  Div,       // a / b (division by zero gives 0)
  Mod,       // a % b
  Pow,       // a ** b, a ^ b
  Eq,        // a = b   (text: a compared on the length of b)
  ExactEq,   // a == b
  Ne,        // a != b, a <> b, a # b
  Lt, Le, Gt, Ge,
  Contains,  // a $ b
  And,       // a .AND. b
  Or,        // a .OR. b
};

// The operator as dBASE writes it (".AND.", "<>", ...).
const char* opText(Op op);

enum class Builtin : uint8_t {
  User,  // a function registered by the program
  Dtos, Dtoc, Ctod, Date, Time, Year, Month, Day, Dow, Cdow, Cmonth,
  Str, StrZero, Val, Upper, Lower, Substr, Left, Right, Trim, Ltrim, Alltrim,
  Len, At, Rat, Space, Replicate, Padr, Padl, Padc, Stuff, Strtran, Transform,
  Chr, Asc, Empty, Iif, Int, Abs, Round, Min, Max, Mod,
  Descend, Deleted, Recno, Reccount, Found, Eof, Bof,
};

struct UserFunction;

class Node {
 public:
  NodeKind kind = NodeKind::Literal;
  ValueType type = ValueType::Nil;  // result type
  Op op = Op::Add;
  Builtin builtin = Builtin::User;
  std::string name;         // Field: field name; Call: function name (upper case)
  std::string alias;        // Field, pseudo-field: alias in upper case, "" = current area
  std::string pseudoField;  // Call standing for a pseudo-field: its name, else ""
  FieldDef field;           // Field: definition at compile time
  int fieldIndex = -1;      // Field: index in the area's field list
  Value literal;            // Literal (text points into literalText)
  std::string literalText;
  std::vector<std::unique_ptr<Node>> args;
  uint32_t position = 0;    // byte offset of the node in the source text

  // Evaluator state.
  uint8_t plan = 0;                               // a shorter way for common shapes (Evaluator.h)
  uint16_t height = 1;                            // nodes on the longest path down from here
  int slot = -1;                                  // Field of another area: its alias slot
  std::shared_ptr<const UserFunction> function;   // Call of a registered function
  mutable std::string scratch;
  mutable std::vector<Value> argValues;
};

// Visits n and every node below it, parents before their operands.
inline void forEachNode(const Node& n, const std::function<void(const Node&)>& visit) {
  visit(n);
  for (const auto& a : n.args) forEachNode(*a, visit);
}

}  // namespace zev::xbase::expr
