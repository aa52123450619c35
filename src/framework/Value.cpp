#include "framework/Value.h"

namespace zev::fw {

std::string Value::describe() const {
  if (isText()) return text();
  if (isNumber()) return number().toString();
  if (isDate()) return date().toGerman();
  if (isLogical()) return logical() ? "J" : "N";
  return "NIL";
}

}  // namespace zev::fw
