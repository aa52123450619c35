#include "data/KeyExpressionScan.h"

#include <algorithm>
#include <cctype>

#include "base/StringUtil.h"

namespace zev::data {
namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Calls `onName` for every field name of `expr` in order.
template <class F>
void scanNames(std::string_view expr, F onName) {
  size_t i = 0;
  while (i < expr.size()) {
    char c = expr[i];
    if (c == '"' || c == '\'' || c == '[') {
      char close = c == '[' ? ']' : c;
      size_t end = expr.find(close, i + 1);
      i = end == std::string_view::npos ? expr.size() : end + 1;
      continue;
    }
    if (c == '.') {
      // .T. .F. .AND. .OR. .NOT. and decimal points
      size_t j = i + 1;
      while (j < expr.size() && std::isalpha(static_cast<unsigned char>(expr[j]))) ++j;
      i = (j < expr.size() && expr[j] == '.' && j > i + 1) ? j + 1 : i + 1;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < expr.size() && (isNameChar(expr[i]) || expr[i] == '.')) ++i;
      continue;
    }
    if (isNameStart(c)) {
      size_t j = i;
      while (j < expr.size() && isNameChar(expr[j])) ++j;
      std::string name = toUpperAscii(expr.substr(i, j - i));
      size_t k = j;
      while (k < expr.size() && (expr[k] == ' ' || expr[k] == '\t')) ++k;
      bool isCall = k < expr.size() && expr[k] == '(';
      // alias->FIELD: the alias is not a field of this table
      bool isAlias = k + 1 < expr.size() && expr[k] == '-' && expr[k + 1] == '>';
      if (!isCall && !isAlias) onName(name);
      i = j;
      continue;
    }
    ++i;
  }
}

}  // namespace

std::vector<std::string> KeyExpressionScan::fieldNames(std::string_view expression) {
  std::vector<std::string> out;
  scanNames(expression, [&](const std::string& n) {
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  });
  return out;
}

std::vector<std::string> KeyExpressionScan::leadingFields(std::string_view expression) {
  std::vector<std::string> out;
  int depth = 0;
  size_t start = 0;
  auto takeTerm = [&](std::string_view term) {
    auto names = fieldNames(term);
    if (!names.empty()) out.push_back(names.front());
  };
  char quote = 0;
  for (size_t i = 0; i < expression.size(); ++i) {
    char c = expression[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(') ++depth;
    else if (c == ')') --depth;
    else if (c == '+' && depth == 0) {
      takeTerm(expression.substr(start, i - start));
      start = i + 1;
    }
  }
  takeTerm(expression.substr(start));
  return out;
}

}  // namespace zev::data
