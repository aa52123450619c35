#include "RuntimeArguments.h"

#include <charconv>

namespace zev::reportapp {

const char* RuntimeArguments::usage() {
  return "Aufruf: zevreport STEUERTABELLE.DBF [SATZNUMMER] [/RLAYOUTORDNER]\n"
         "  mit Satznummer: der Report dieses Steuersatzes (RRWRUNIN)\n"
         "  ohne Satznummer: jeder Auftrag der Tabelle (RRWRALL)\n";
}

Result<RuntimeArguments> RuntimeArguments::parse(const std::vector<std::string>& args) {
  RuntimeArguments a;
  for (const auto& arg : args) {
    if (arg.size() > 2 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'R' || arg[1] == 'r') &&
        a.layoutDir.empty() && !a.controlTable.empty()) {
      a.layoutDir = arg.substr(2);
    } else if (a.controlTable.empty()) {
      a.controlTable = arg;
    } else if (a.record == 0) {
      uint32_t n = 0;
      auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
      if (ec != std::errc() || p != arg.data() + arg.size() || n == 0)
        return Status::invalid("Satznummer >" + arg + "< ist keine Zahl größer 0.");
      a.record = n;
    } else {
      return Status::invalid("Unerwartete Angabe >" + arg + "<.");
    }
  }
  if (a.controlTable.empty()) return Status::invalid("Steuertabelle fehlt.");
  if (a.layoutDir.empty()) a.layoutDir = a.controlTable.parent_path();
  if (a.layoutDir.empty()) a.layoutDir = ".";
  return a;
}

}  // namespace zev::reportapp
