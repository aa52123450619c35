#include "Commands.h"

namespace zev::tool {

const std::vector<Command>& commands() {
  static const std::vector<Command> list = {
      {"info", runInfo, "info TABELLE"},
      {"dump", runDump, "dump TABELLE [--deleted] [--json] [--where BEDINGUNG] [--columns AUSDRUCK,...]"},
      {"create", runCreate, "create TABELLE --fields \"NAME C 30, BETRAG N 9 2, GEBDAT D, AKTIV L, NOTIZ M\" [--dbt]"},
  };
  return list;
}

}  // namespace zev::tool
