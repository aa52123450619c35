#include "xbase/expr/Expression.h"

#include "xbase/expr/Evaluator.h"
#include "xbase/expr/Limits.h"
#include "xbase/expr/NumberFormat.h"
#include "xbase/expr/Parser.h"

namespace zev::xbase::expr {

struct Expression::Impl {
  std::string source;
  std::unique_ptr<Node> root;
  mutable std::vector<AreaSlot> slots;
  const RecordSource* area = nullptr;
  AreaResolver* resolver = nullptr;
  Platform* platform = nullptr;
  bool hasUserCalls = false;
  int width = 0;
  int dec = 0;
};

Expression::Expression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Result<Expression> Expression::compile(std::string_view source, const CompileOptions& options) {
  if (source.size() > kMaxSourceLength) return Status::invalid("Ausdruck zu lang");
  auto impl = std::make_unique<Impl>();
  impl->source.assign(source);
  impl->resolver = options.resolver;
  impl->area = options.area ? options.area : options.resolver ? options.resolver->currentArea() : nullptr;
  impl->platform = options.platform ? options.platform : &Platform::system();
  Parser parser(impl->source, options, impl->area, impl->platform, &impl->slots);
  auto root = parser.parse();
  if (!root) return root.status();
  impl->root = std::move(root).value();
  impl->hasUserCalls = parser.hasUserCalls();

  // Width and decimals as a blank record gives them.
  EvalContext ctx;
  ctx.platform = impl->platform;
  Evaluator ev(ctx, &impl->slots, LogicMode::Normal, true, false);
  Value blank;
  if (ev.eval(*impl->root, blank)) {
    switch (blank.type) {
      case ValueType::Text: impl->width = static_cast<int>(blank.text.size()); break;
      case ValueType::Number:
        impl->width = defaultStrWidth(blank);
        impl->dec = blank.dec;
        break;
      case ValueType::Date: impl->width = 8; break;
      case ValueType::Logical: impl->width = 1; break;
      default: break;
    }
  }
  return Expression(std::move(impl));
}

const std::string& Expression::source() const { return impl_->source; }
ValueType Expression::type() const { return impl_->root->type; }
int Expression::width() const { return impl_->width; }
int Expression::decimals() const { return impl_->dec; }
const Node& Expression::root() const { return *impl_->root; }

std::vector<std::string> Expression::aliases() const {
  std::vector<std::string> r;
  for (const auto& s : impl_->slots) r.push_back(s.alias);
  return r;
}

EvalContext Expression::complete(const EvalContext& ctx) const {
  EvalContext c = ctx;
  if (!c.resolver) c.resolver = impl_->resolver;
  if (!c.platform) c.platform = impl_->platform;
  if (!c.area) c.area = impl_->area ? impl_->area : c.resolver ? c.resolver->currentArea() : nullptr;
  return c;
}

Result<Value> Expression::evaluateWith(const EvalContext& ctx, LogicMode logicalMode) const {
  Evaluator ev(complete(ctx), &impl_->slots, logicalMode, false, impl_->hasUserCalls);
  Value v;
  if (!ev.eval(*impl_->root, v)) return ev.error();
  return v;
}

Result<Value> Expression::evaluate(const EvalContext& ctx) const { return evaluateWith(ctx, LogicMode::Normal); }

Result<Value> Expression::evaluate(const RecordSource& area) const {
  EvalContext ctx;
  ctx.area = &area;
  return evaluate(ctx);
}

Result<Value> Expression::evaluate() const { return evaluate(EvalContext{}); }

Result<bool> Expression::test(const EvalContext& ctx) const {
  if (type() != ValueType::Logical) return Status::invalid("Ausdruck ist nicht logisch");
  Evaluator ev(complete(ctx), &impl_->slots, LogicMode::Normal, false, impl_->hasUserCalls);
  Value v{Value::Unset{}};
  if (!ev.eval(*impl_->root, v)) return ev.error();
  return v.logical;
}

Result<bool> Expression::test(const RecordSource& area) const {
  EvalContext ctx;
  ctx.area = &area;
  return test(ctx);
}

Result<bool> Expression::test() const { return test(EvalContext{}); }

}  // namespace zev::xbase::expr
