#include "RuntimeArguments.h"

#include <charconv>

namespace zev::reportapp {

const char* RuntimeArguments::usage() {
  return "Aufruf: zevreport STEUERTABELLE.DBF [SATZNUMMER] [/RLAYOUTORDNER] [/VFELD=TEXT ...]\n"
         "  mit Satznummer: der Report dieses Steuersatzes (RRWRUNIN)\n"
         "  ohne Satznummer: jeder Auftrag der Tabelle (RRWRALL)\n"
         "  /VFELD=TEXT: der ganze Text eines Feldes, das nur einen Teil fasst\n";
}

Result<RuntimeArguments> RuntimeArguments::parse(const std::vector<std::string>& args) {
  RuntimeArguments a;
  for (const auto& arg : args) {
    const bool option = arg.size() > 2 && (arg[0] == '/' || arg[0] == '-') && !a.controlTable.empty();
    if (option && (arg[1] == 'V' || arg[1] == 'v') && arg.find('=') != std::string::npos) {
      const size_t eq = arg.find('=');
      a.values.emplace_back(arg.substr(2, eq - 2), arg.substr(eq + 1));
      continue;
    }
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
