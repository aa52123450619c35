// Splits a command's arguments into positional arguments, options with a
// value ("--fields TEXT" or "--fields=TEXT") and flags ("--json"). Each
// command declares which options and flags it knows; anything else is an
// error message in German.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zev::tool {

class CommandLine {
 public:
  // Returns an error text ("" when fine).
  std::string parse(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                    const std::set<std::string>& flags);

  const std::vector<std::string>& positional() const { return positional_; }
  bool flag(const std::string& name) const { return flags_.count(name) != 0; }
  std::optional<std::string> option(const std::string& name) const;

 private:
  std::vector<std::string> positional_;
  std::set<std::string> flags_;
  std::map<std::string, std::string> options_;
};

}  // namespace zev::tool
