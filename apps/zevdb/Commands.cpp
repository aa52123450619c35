#include "Commands.h"

namespace zev::tool {

const std::vector<Command>& commands() {
  static const std::vector<Command> list = {
      {"info", runInfo, "info TABELLE"},
      {"dump", runDump, "dump TABELLE [--deleted] [--json] [--where BEDINGUNG] [--columns AUSDRUCK,...]"},
      {"append", runAppend, "append TABELLE FELD=WERT ..."},
      {"create", runCreate, "create TABELLE --fields \"NAME C 30, BETRAG N 9 2, GEBDAT D, AKTIV L, NOTIZ M\" [--dbt]"},
      {"init", runInit, "init ORDNER [--verein NN] [--name TEXT] [--template ORDNER] [--ohne-index]"},
      {"verify", runVerify, "verify ORDNER [--template ORDNER]"},
  };
  return list;
}

}  // namespace zev::tool
