// Walks a compiled tree for one record. Internal to the expression library;
// Expression is the public way in.
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"
#include "xbase/expr/EvalContext.h"
#include "xbase/expr/LogicMode.h"
#include "xbase/expr/Node.h"

namespace zev::xbase::expr {

// A work area an expression reads by alias, found once per evaluation.
struct AreaSlot {
  std::string alias;
  RecordSource* area = nullptr;
  const uint8_t* rec = nullptr;
  size_t len = 0;
  bool resolved = false;
};

// Shorter ways the evaluator takes for the shapes conditions use most; the
// parser marks the nodes (Node::plan). Each falls back to the general way
// where it does not apply (blank records, copied field texts).
enum Plan : uint8_t {
  kPlanGeneral = 0,
  kPlanLogic,         // .AND. / .OR.
  kPlanEmptyField,    // EMPTY(field): judged on the field's bytes
  kPlanUpperSearch,   // text $ UPPER(field): searched in the field's bytes
  kPlanFieldCompare,  // numeric field <comparison> number literal
};

// The plan for a node whose operands are final.
uint8_t choosePlan(const Node& n);

class Evaluator {
 public:
  // ctx.platform must be set. blank: fields read as on an empty record (used
  // for the width of an expression). copyFieldText: field texts are copied
  // (needed when registered functions may move areas).
  Evaluator(const EvalContext& ctx, std::vector<AreaSlot>* slots, LogicMode mode, bool blank, bool copyFieldText);

  bool eval(const Node& n, Value& out);
  const Status& error() const { return error_; }

 private:
  bool fail(std::string message);
  bool fieldBytes(const Node& n, const RecordSource*& area, const uint8_t*& p);
  bool readField(const Node& n, Value& out);
  bool emptyField(const Node& n, Value& out);
  bool blankField(const Node& n, Value& out);
  bool resolveSlot(AreaSlot& slot);
  void refreshRecords();
  bool unary(const Node& n, Value& out);
  bool binary(const Node& n, Value& out);
  const Value* operand(const Node& n, Value& tmp);
  bool containsInUpperField(const Node& n, Value& out, bool* handled);
  bool compareFieldWithLiteral(const Node& n, Value& out);
  bool logical(const Node& n, Value& out);
  bool userCall(const Node& n, Value& out);
  bool builtin(const Node& n, Value& out);
  bool areaState(const Node& n, Value& out);
  bool checkLength(size_t n, const Node& node);
  int currentYear();

  EvalContext ctx_;
  std::vector<AreaSlot>* slots_;
  const uint8_t* rec_ = nullptr;
  size_t recLen_ = 0;
  LogicMode mode_;
  bool blank_;
  bool copyFieldText_;
  int year_ = 0;
  size_t produced_ = 0;
  Status error_;
};

}  // namespace zev::xbase::expr
