// A small JSON reader for the expected-results files of the fixtures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zev::test {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // string value, or the literal of a number
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  bool isNull() const { return kind == Kind::Null; }
  const Json& operator[](const std::string& name) const;
  const Json& operator[](size_t i) const { return items.at(i); }
  size_t size() const { return kind == Kind::Array ? items.size() : fields.size(); }

  static Json parse(std::string_view text);
  // One value per non-empty line.
  static std::vector<Json> parseLines(const std::string& path);
  static Json parseFile(const std::string& path);
};

}  // namespace zev::test
