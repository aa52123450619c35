#include "DumpExpressions.h"

#include <memory>

#include "JsonText.h"
#include "ToolSupport.h"
#include "base/StringUtil.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/Selektion.h"

namespace zev::tool {
namespace {

using xbase::expr::Expression;
using xbase::expr::Value;
using xbase::expr::ValueType;

// A value in the forms the dump prints field values in: texts right-trimmed,
// dates "yyyymmdd" (JSON) or "dd.mm.yyyy" (text), logicals true/false or J/N.
std::string valueText(const Value& v, bool json) {
  std::string shown = xbase::expr::displayText(v);
  switch (v.type) {
    case ValueType::Text:
    case ValueType::Memo: {
      std::string_view t = v.type == ValueType::Text ? trimRight(shown) : std::string_view(shown);
      return json ? JsonText::string(t) : escapeControls(std::string(t));
    }
    case ValueType::Number:
      return json && shown.find('*') != std::string::npos ? JsonText::string(shown) : shown;
    case ValueType::Date:
      if (v.date.isEmpty()) return json ? "\"\"" : "";
      return json ? JsonText::string(v.date.toDtos()) : shown;
    case ValueType::Logical: return json ? (v.logical ? "true" : "false") : (v.logical ? "J" : "N");
    case ValueType::Nil: break;
  }
  return json ? "null" : "";
}

}  // namespace

std::vector<std::string> splitColumns(std::string_view list) {
  std::vector<std::string> out;
  std::string current;
  int depth = 0;
  char quote = 0;
  for (char c : list) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      quote = ']';
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth <= 0) {
      out.emplace_back(trim(current));
      current.clear();
      continue;
    }
    current += c;
  }
  if (!trim(current).empty() || !out.empty()) out.emplace_back(trim(current));
  return out;
}

Status buildExpressionSelection(const CommandLine& cl, const xbase::WorkArea& area, ExpressionSelection& sel) {
  xbase::expr::CompileOptions options;
  options.area = &area;
  if (auto where = cl.option("where")) {
    auto check = xbase::expr::checkSelektion(*where, options, false);
    if (!check.valid) return Status::invalid("Fehlerhafte Bedingung (--where): " + check.message->title);
    if (check.expression) {
      auto e = std::make_shared<Expression>(std::move(*check.expression));
      sel.filter = [e](const xbase::WorkArea& a) { return e->test(a); };
    }
  }
  if (auto columns = cl.option("columns")) {
    for (const std::string& text : splitColumns(*columns)) {
      auto compiled = Expression::compile(text, options);
      if (!compiled) return Status::invalid("Fehlerhafte Spalte (--columns) " + text + ": " + compiled.status().message());
      auto e = std::make_shared<Expression>(std::move(compiled).value());
      auto format = [e](bool json) {
        return [e, json](const xbase::WorkArea& a) -> Result<std::string> {
          ZEV_ASSIGN_OR_RETURN(auto v, e->evaluate(a));
          return valueText(v, json);
        };
      };
      sel.columns.push_back({text, format(true), format(false)});
    }
  }
  return Status::ok();
}

}  // namespace zev::tool
