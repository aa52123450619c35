#include "xbase/expr/FunctionRegistry.h"

#include "base/StringUtil.h"
#include "xbase/expr/Builtins.h"

namespace zev::xbase::expr {
namespace {

bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::string pseudoKey(std::string_view alias, std::string_view name) {
  return alias.empty() ? toUpperAscii(name) : toUpperAscii(alias) + "->" + toUpperAscii(name);
}

}  // namespace

Status FunctionRegistry::addFunction(UserFunction f) {
  if (!isIdentifier(f.name)) return Status::invalid("Ungültiger Funktionsname: " + f.name);
  f.name = toUpperAscii(f.name);
  if (findBuiltin(f.name)) return Status::invalid("Eingebaute Funktion kann nicht ersetzt werden: " + f.name);
  if (f.minArgs < 0 || f.minArgs > static_cast<int>(f.params.size())) f.minArgs = static_cast<int>(f.params.size());
  std::string key = f.name;
  functions_[key] = std::make_shared<const UserFunction>(std::move(f));
  return Status::ok();
}

Status FunctionRegistry::addPseudoField(std::string_view alias, std::string_view name, std::string_view functionName) {
  if ((!alias.empty() && !isIdentifier(alias)) || !isIdentifier(name) || !isIdentifier(functionName))
    return Status::invalid("Ungültiger Name: " + std::string(name));
  pseudoFields_[pseudoKey(alias, name)] = toUpperAscii(functionName);
  return Status::ok();
}

std::shared_ptr<const UserFunction> FunctionRegistry::function(std::string_view name) const {
  auto it = functions_.find(toUpperAscii(name));
  return it == functions_.end() ? nullptr : it->second;
}

const std::string* FunctionRegistry::pseudoField(std::string_view alias, std::string_view name) const {
  auto it = pseudoFields_.find(pseudoKey(alias, name));
  return it == pseudoFields_.end() ? nullptr : &it->second;
}

}  // namespace zev::xbase::expr
