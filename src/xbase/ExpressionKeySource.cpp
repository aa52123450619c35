#include "xbase/ExpressionKeySource.h"

#include "base/CodePage.h"

namespace zev::xbase {
namespace {

expr::CompileOptions compileOptions(const KeyContext& context) {
  expr::CompileOptions o;
  o.area = context.area;
  o.resolver = context.resolver;
  o.platform = context.platform;
  o.sourceIsCp850 = true;
  return o;
}

idx::KeyType keyTypeOf(char letter) {
  switch (letter) {
    case 'N': return idx::KeyType::Numeric;
    case 'D': return idx::KeyType::Date;
    case 'L': return idx::KeyType::Logical;
    default: return idx::KeyType::Character;
  }
}

std::string shown(std::string_view cp850) { return cp850ToUtf8(cp850); }

}  // namespace

ExpressionKeySource::ExpressionKeySource(expr::KeyExpression key, std::optional<expr::Expression> condition,
                                         idx::KeyEncoder encoder, uint16_t decimals, const KeyContext& context)
    : key_(std::move(key)),
      for_(std::move(condition)),
      encoder_(encoder),
      decimals_(decimals),
      context_(context) {}

Result<std::optional<expr::Expression>> ExpressionKeySource::compileCondition(std::string_view forCp850,
                                                                              const KeyContext& context) {
  std::optional<expr::Expression> none;
  if (forCp850.find_first_not_of(' ') == std::string_view::npos) return none;
  auto e = expr::Expression::compile(forCp850, compileOptions(context));
  if (!e) return e.status().withContext("FOR-Bedingung " + shown(forCp850));
  if (e->type() != expr::ValueType::Logical)
    return Status::invalid("Die FOR-Bedingung " + shown(forCp850) + " ergibt keinen logischen Wert.");
  return std::optional<expr::Expression>(std::move(e).value());
}

Result<std::unique_ptr<ExpressionKeySource>> ExpressionKeySource::forOrder(const idx::OrderDescription& order,
                                                                           const KeyContext& context) {
  if (!context.area) return Status::invalid("Kein Arbeitsbereich für den Indexschlüssel.");
  auto where = [&] {
    return "Indexschlüssel " + shown(order.keyExpression) + " (" + order.tagName + " in " + order.bagName + ")";
  };
  auto key = expr::KeyExpression::compile(order.keyExpression, *context.area, compileOptions(context));
  if (!key) return key.status().withContext(where());
  auto condition = compileCondition(order.forExpression, context);
  if (!condition) return condition.status().withContext(where());
  idx::KeyType type = keyTypeOf(key->type());
  if (order.format == idx::KeyEncoder::Format::Cdx && type != idx::KeyType::Character &&
      type != idx::KeyType::Logical && order.keyLength != 8) {
    return Status::unsupported(where() + ": Schlüssellänge " + std::to_string(order.keyLength) +
                               " wird für Zahlen- und Datumsschlüssel nicht unterstützt.");
  }
  idx::KeyEncoder enc(order.format, type, order.keyLength, order.decimals);
  return std::unique_ptr<ExpressionKeySource>(new ExpressionKeySource(
      std::move(key).value(), std::move(condition).value(), enc, order.decimals, context));
}

Result<std::unique_ptr<ExpressionKeySource>> ExpressionKeySource::forNewOrder(std::string_view keyCp850,
                                                                              std::string_view forCp850,
                                                                              idx::KeyEncoder::Format format,
                                                                              const KeyContext& context) {
  if (!context.area) return Status::invalid("Kein Arbeitsbereich für den Indexschlüssel.");
  auto where = [&] { return "Indexschlüssel " + shown(keyCp850); };
  auto key = expr::KeyExpression::compile(keyCp850, *context.area, compileOptions(context));
  if (!key) return key.status().withContext(where());
  ZEV_ASSIGN_OR_RETURN(auto condition, compileCondition(forCp850, context));
  const idx::KeyType type = keyTypeOf(key->type());
  const bool cdx = format == idx::KeyEncoder::Format::Cdx;
  int length = 0;
  int decimals = 0;
  switch (type) {
    case idx::KeyType::Character: length = key->width(); break;
    case idx::KeyType::Numeric:
      length = cdx ? 8 : key->width();
      decimals = cdx ? 0 : key->decimals();
      break;
    case idx::KeyType::Date: length = 8; break;
    case idx::KeyType::Logical: length = 1; break;
  }
  const int limit = cdx ? kMaxCdxKeyLength : kMaxNtxKeyLength;
  if (length <= 0 || length > limit) {
    return Status::invalid(where() + ": Schlüssellänge " + std::to_string(length) + " (erlaubt 1 bis " +
                           std::to_string(limit) + ").");
  }
  idx::KeyEncoder enc(format, type, static_cast<uint16_t>(length), static_cast<uint16_t>(decimals));
  return std::unique_ptr<ExpressionKeySource>(new ExpressionKeySource(
      std::move(key).value(), std::move(condition), enc, static_cast<uint16_t>(decimals), context));
}

expr::EvalContext ExpressionKeySource::evalContext(const RecordSource& rec) const {
  expr::EvalContext ctx;
  ctx.area = &rec;
  ctx.resolver = context_.resolver;
  ctx.platform = context_.platform;
  return ctx;
}

Result<std::string> ExpressionKeySource::key(const RecordSource& rec) {
  expr::KeyValue v;
  Status s = key_.keyFor(evalContext(rec), v);
  if (!s) return s.withContext("Indexschlüssel " + shown(key_.expression().source()));
  switch (encoder_.type()) {
    case idx::KeyType::Character: return encoder_.text(v.bytes);
    case idx::KeyType::Numeric: return encoder_.number(v.number);
    case idx::KeyType::Date: return encoder_.date(v.date);
    case idx::KeyType::Logical: return encoder_.logical(v.logical);
  }
  return encoder_.text(v.bytes);
}

Result<bool> ExpressionKeySource::accepts(const RecordSource& rec) {
  if (!for_) return true;
  auto r = for_->test(evalContext(rec));
  if (!r) return r.status().withContext("FOR-Bedingung " + shown(for_->source()));
  return *r;
}

}  // namespace zev::xbase
