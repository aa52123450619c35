#include "CommandLine.h"

namespace zev::tool {

std::string CommandLine::parse(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flags) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      positional_.push_back(a);
      continue;
    }
    std::string name = a.substr(2);
    std::optional<std::string> value;
    size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (flags.count(name)) {
      if (value) return "Die Option --" + name + " nimmt keinen Wert.";
      flags_.insert(name);
    } else if (valueOptions.count(name)) {
      if (!value) {
        if (i + 1 >= args.size()) return "Zur Option --" + name + " fehlt der Wert.";
        value = args[++i];
      }
      options_[name] = *value;
    } else {
      return "Unbekannte Option --" + name + ".";
    }
  }
  return "";
}

std::optional<std::string> CommandLine::option(const std::string& name) const {
  auto it = options_.find(name);
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zev::tool
