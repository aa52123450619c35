#include "report/TableDataSource.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "xbase/expr/Expression.h"

namespace zev::report {
namespace {

namespace fs = std::filesystem;
using xbase::expr::Expression;
using xbase::expr::Value;
using xbase::expr::ValueType;

class CompiledTableValue : public CompiledValue {
 public:
  explicit CompiledTableValue(Expression e) : expression(std::move(e)) {}
  Expression expression;
};

// A table name as a layout or control record gives it: ".DBF" added when the
// name has no extension; backslashes of Windows paths taken as separators.
fs::path tablePath(const std::string& name) {
  std::string s(trim(name));
  for (char& c : s)
    if (c == '\\') c = '/';
  fs::path p(s);
  if (!p.has_extension()) p += ".DBF";
  return p;
}

Result<xbase::SeekKey> seekKeyFor(const Value& v) {
  switch (v.type) {
    case ValueType::Text:
    case ValueType::Memo: return xbase::SeekKey::ofText(std::string(v.text));
    case ValueType::Number: return xbase::SeekKey::ofNumber(Decimal::fromDouble(v.number, v.dec));
    case ValueType::Date: return xbase::SeekKey::ofDate(v.date);
    case ValueType::Logical: return xbase::SeekKey::ofLogical(v.logical);
    case ValueType::Nil: break;
  }
  return Status::invalid("Schlüssel ohne Wert");
}

// A key range bound typed for the order's key.
Result<xbase::SeekKey> scopeKey(char keyType, const std::string& cp850) {
  if (keyType == 'D') {
    std::string_view t = trim(cp850);
    if (t.empty()) return xbase::SeekKey::ofDate(Date());
    Date d = Date::fromDtos(t);
    if (d.isEmpty()) return Status::invalid("Bereichsgrenze >" + std::string(t) + "< ist kein Datum (JJJJMMTT)");
    return xbase::SeekKey::ofDate(d);
  }
  if (keyType == 'N') {
    auto n = Decimal::parse(trim(cp850));
    if (!n) return Status::invalid("Bereichsgrenze >" + cp850ToUtf8(cp850) + "< ist keine Zahl");
    return xbase::SeekKey::ofNumber(*n);
  }
  return xbase::SeekKey::ofText(std::string(trimRight(cp850)));
}

}  // namespace

struct TableDataSource::Relation {
  LayoutRelation definition;
  xbase::WorkArea* area = nullptr;
  std::optional<Expression> key;
};

Result<std::unique_ptr<TableDataSource>> TableDataSource::open(xbase::Environment& env, const Layout& layout,
                                                               const TableSourceOptions& options) {
  std::unique_ptr<TableDataSource> source(new TableDataSource(env));
  if (options.functions) ZEV_RETURN_IF_ERROR(options.functions(source->functions_));
  ZEV_RETURN_IF_ERROR(source->openMaster(options));
  for (const auto& r : layout.relations) {
    Status s = source->openRelation(r, options);
    if (!s.isOk()) return Status(s.code(), layout.errorPrefix(r.line) + s.message());
  }
  source->registerParameters(options.parameters);
  // Keys are compiled when every related area is open (a key may read one).
  for (auto& rel : source->relations_) {
    xbase::expr::CompileOptions co;
    co.area = source->master_;
    co.resolver = &env;
    co.functions = &source->functions_;
    co.platform = &env.platform();
    auto e = Expression::compile(rel->definition.keyExpression, co);
    if (!e) return Status(e.status().code(), layout.errorPrefix(rel->definition.line) + e.status().message());
    rel->key.emplace(std::move(*e));
  }
  return source;
}

TableDataSource::TableDataSource(xbase::Environment& env) : env_(env) {}

TableDataSource::~TableDataSource() {
  for (auto& r : relations_)
    if (r->area) (void)env_.close(r->area);
  if (master_) (void)env_.close(master_);
}

Status TableDataSource::openMaster(const TableSourceOptions& options) {
  Platform& platform = env_.platform();
  fs::path path = platform.resolveCase(tablePath(options.master.string()));
  if (!platform.exists(path)) return Status::notFound("Datenbank " + path.string() + " wurde nicht gefunden!");
  xbase::OpenOptions oo;
  oo.readOnly = true;
  std::string index(trim(options.indexFile));
  if (!index.empty()) {
    fs::path ip = tablePath(index);
    if (ip.extension().string() == ".DBF") ip.replace_extension(".CDX");
    if (ip.is_relative()) ip = path.parent_path() / ip;
    ip = platform.resolveCase(ip);
    fs::path structural = platform.resolveCase(fs::path(path).replace_extension(".CDX"));
    if (!platform.exists(ip)) return Status::notFound("Indexdatei " + ip.string() + " wurde nicht gefunden!");
    if (!equalsIgnoreCase(ip.filename().string(), structural.filename().string())) oo.indexFiles.push_back(ip);
  }
  auto area = env_.open(path, oo);
  if (!area) return Status(area.status().code(), "Datenbank " + path.string() + ": " + area.status().message());
  master_ = *area;
  std::string order = toUpperAscii(trim(options.order));
  if (!order.empty()) {
    Status s = master_->setOrder(order);
    if (!s.isOk()) return Status::notFound("Index " + order + " fehlt für " + path.filename().string());
  }
  if (options.scopeLow || options.scopeHigh) {
    xbase::OrderSource* o = master_->currentOrder();
    if (!o) return Status::invalid("Bereich ohne Index für " + path.filename().string());
    std::optional<xbase::SeekKey> lo, hi;
    if (options.scopeLow) {
      auto k = scopeKey(o->keyType(), *options.scopeLow);
      if (!k) return k.status();
      lo = *k;
    }
    if (options.scopeHigh) {
      auto k = scopeKey(o->keyType(), *options.scopeHigh);
      if (!k) return k.status();
      hi = *k;
    }
    ZEV_RETURN_IF_ERROR(master_->setScope(lo, hi));
    auto n = master_->keyCount();
    if (n) countHint_ = *n;
  } else {
    countHint_ = master_->recCount();
  }
  return Status::ok();
}

Status TableDataSource::openRelation(const LayoutRelation& r, const TableSourceOptions& options) {
  Platform& platform = env_.platform();
  fs::path path;
  if (equalsIgnoreCase(r.table, "RI_ALIAS1")) {
    if (trim(options.relatedTable.string()).empty())
      return Status::invalid("Die Verknüpfung " + r.alias + " braucht RI_ALIAS1, das leer ist");
    path = platform.resolveCase(tablePath(options.relatedTable.string()));
  } else {
    fs::path name = tablePath(r.table);
    if (name.is_absolute()) {
      path = platform.resolveCase(name);
    } else {
      path = platform.resolveCase(master_->path().parent_path() / name);
      if (!platform.exists(path) && !options.layoutDir.empty()) path = platform.resolveCase(options.layoutDir / name);
    }
  }
  if (!platform.exists(path)) return Status::notFound("Datenbank " + path.string() + " wurde nicht gefunden!");
  xbase::OpenOptions oo;
  oo.readOnly = true;
  oo.alias = r.alias;
  auto area = env_.open(path, oo);
  if (!area) return Status(area.status().code(), "Datenbank " + path.string() + ": " + area.status().message());
  auto rel = std::make_unique<Relation>();
  rel->definition = r;
  rel->area = *area;
  relations_.push_back(std::move(rel));
  if (!equalsIgnoreCase((*area)->alias(), r.alias))
    return Status::invalid("Alias " + r.alias + " ist schon vergeben");
  Status s = (*area)->setOrder(r.order);
  if (!s.isOk()) return Status::notFound("Index " + r.order + " fehlt für " + path.filename().string());
  return Status::ok();
}

void TableDataSource::registerParameters(const std::vector<std::pair<std::string, std::string>>& parameters) {
  for (const auto& [rawName, value] : parameters) {
    std::string name = toUpperAscii(trim(rawName));
    if (name.empty()) continue;
    xbase::expr::UserFunction f;
    f.name = "RRWPARAM_" + name;
    f.result = ValueType::Text;
    f.width = static_cast<int>(value.size());
    std::string text = value;
    f.fn = [text](xbase::expr::UserCall& call) {
      call.returnText(text);
      return Status::ok();
    };
    if (!functions_.addFunction(std::move(f)).isOk()) continue;
    (void)functions_.addPseudoField(kParameterAlias, name, "RRWPARAM_" + name);
    if (master_->fieldIndex(name) < 0) (void)functions_.addPseudoField("", name, "RRWPARAM_" + name);
  }
}

Status TableDataSource::positionRelations() {
  for (auto& rel : relations_) {
    if (master_->eof()) {
      ZEV_RETURN_IF_ERROR(rel->area->goTo(0));
      continue;
    }
    auto v = rel->key->evaluate();
    if (!v) return v.status();
    auto key = seekKeyFor(*v);
    if (!key) {
      ZEV_RETURN_IF_ERROR(rel->area->goTo(0));
      continue;
    }
    auto found = rel->area->seek(*key);
    if (!found) return found.status();
  }
  return Status::ok();
}

Result<bool> TableDataSource::next() {
  if (!started_) {
    started_ = true;
    ZEV_RETURN_IF_ERROR(master_->goTop());
  } else if (!master_->eof()) {
    ZEV_RETURN_IF_ERROR(master_->skip(1));
  }
  ZEV_RETURN_IF_ERROR(positionRelations());
  return !master_->eof();
}

Result<std::unique_ptr<CompiledValue>> TableDataSource::compile(std::string_view expression) {
  xbase::expr::CompileOptions co;
  co.area = master_;
  co.resolver = &env_;
  co.functions = &functions_;
  co.platform = &env_.platform();
  auto e = Expression::compile(expression, co);
  if (!e) return e.status();
  return std::unique_ptr<CompiledValue>(std::make_unique<CompiledTableValue>(std::move(*e)));
}

Result<ReportValue> TableDataSource::evaluate(const CompiledValue& compiled) {
  const auto& c = static_cast<const CompiledTableValue&>(compiled);
  auto v = c.expression.evaluate();
  if (!v) return v.status();
  switch (v->type) {
    case ValueType::Text:
    case ValueType::Memo: return ReportValue::ofText(cp850ToUtf8(v->text));
    case ValueType::Number:
      // Quotients are not rounded to their decimals: keep enough places for
      // the layout's format to round them once.
      return ReportValue::ofNumber(Decimal::fromDouble(v->number, v->approx ? std::max<int>(v->dec, 8) : v->dec));
    case ValueType::Date: return ReportValue::ofDate(v->date);
    case ValueType::Logical: return ReportValue::ofLogical(v->logical);
    case ValueType::Nil: break;
  }
  return ReportValue();
}

}  // namespace zev::report
