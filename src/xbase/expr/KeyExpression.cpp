#include "xbase/expr/KeyExpression.h"

namespace zev::xbase::expr {

Result<KeyExpression> KeyExpression::compile(std::string_view key, const RecordSource& table,
                                             const CompileOptions& options) {
  CompileOptions opt = options;
  opt.area = &table;
  ZEV_ASSIGN_OR_RETURN(auto e, Expression::compile(key, opt));
  char type = typeLetter(e.type());
  if (type != 'C' && type != 'N' && type != 'D' && type != 'L')
    return Status::invalid(std::string("Ungültiger Schlüsseltyp ") + typeName(e.type()) + ": " + std::string(key));
  if (type == 'C' && e.width() == 0) return Status::invalid("Schlüssellänge 0: " + std::string(key));
  return KeyExpression(std::move(e), type);
}

Status KeyExpression::keyFor(const RecordSource& rec, KeyValue& out) const {
  EvalContext ctx;
  ctx.area = &rec;
  return keyFor(ctx, out);
}

Status KeyExpression::keyFor(const EvalContext& ctx, KeyValue& out) const {
  ZEV_ASSIGN_OR_RETURN(auto r, expr_.evaluate(ctx));
  const Value& v = r;
  out.type = type_;
  switch (type_) {
    case 'C': {
      size_t w = static_cast<size_t>(expr_.width());
      if (v.text.size() == w) {
        out.bytes = v.text;
      } else {
        buffer_.assign(v.text.substr(0, w));
        buffer_.append(w - buffer_.size(), ' ');
        out.bytes = buffer_;
      }
      break;
    }
    case 'N':
      out.number = v.number;
      out.bytes = {};
      break;
    case 'D':
      out.date = v.date;
      out.number = v.date.julian();
      buffer_ = v.date.toDtos();
      out.bytes = buffer_;
      break;
    default:
      out.logical = v.logical;
      out.bytes = v.logical ? "T" : "F";
      break;
  }
  return Status::ok();
}

}  // namespace zev::xbase::expr
