// Builds the tree of an expression: dBASE operator precedence, names
// resolved against the work areas and the registry, types checked, constant
// parts folded. Internal to the expression library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/expr/CompileOptions.h"
#include "xbase/expr/Evaluator.h"
#include "xbase/expr/Lexer.h"
#include "xbase/expr/Node.h"

namespace zev::xbase::expr {

class Parser {
 public:
  // area: the current area (may be nullptr); slots receives the other areas.
  Parser(std::string_view source, const CompileOptions& options, const RecordSource* area, Platform* platform,
         std::vector<AreaSlot>* slots);

  Result<std::unique_ptr<Node>> parse();
  bool hasUserCalls() const { return hasUserCalls_; }

 private:
  using NodePtr = std::unique_ptr<Node>;

  void advance() { tok_ = lexer_.next(); }
  NodePtr fail(std::string message);
  // The fault and where it stands: "... bei Position 7" (characters, from 1).
  NodePtr failAt(std::string message, uint32_t pos);
  size_t column(uint32_t pos) const;
  NodePtr syntaxError();
  bool enter();
  void leave() { --nesting_; }

  NodePtr parseOr();
  NodePtr parseAnd();
  NodePtr parseNot();
  NodePtr parseRelation();
  NodePtr parseSum();
  NodePtr parseProduct();
  NodePtr parsePower();
  NodePtr parseUnary();
  NodePtr parsePrimary();
  NodePtr parseCall(std::string name, uint32_t pos);
  NodePtr parseName(std::string alias, std::string name, uint32_t pos);

  NodePtr newNode(NodeKind kind, uint32_t pos);
  NodePtr literal(Value v, uint32_t pos);
  NodePtr unary(Op op, uint32_t pos, NodePtr a);
  NodePtr binary(Op op, uint32_t pos, NodePtr a, NodePtr b);
  NodePtr finish(NodePtr n, bool pure);
  int slotFor(const std::string& alias);

  std::string_view src_;
  const CompileOptions& options_;
  const RecordSource* area_;
  Platform* platform_;
  std::vector<AreaSlot>* slots_;
  Lexer lexer_;
  Token tok_;
  Status error_;
  int nesting_ = 0;
  size_t nodes_ = 0;
  size_t literalBytes_ = 0;
  bool hasUserCalls_ = false;
};

}  // namespace zev::xbase::expr
