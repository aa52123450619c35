#include "Commands.h"

namespace zev::tool {

const std::vector<Command>& commands() {
  static const std::vector<Command> list = {
      {"info", runInfo, "info TABELLE [--index DATEI,...]"},
      {"dump", runDump,
       "dump TABELLE [--tag NAME] [--deleted] [--json] [--where BEDINGUNG] [--columns AUSDRUCK,...] "
       "[--index DATEI,...]"},
      {"append", runAppend, "append TABELLE FELD=WERT ..."},
      {"create", runCreate, "create TABELLE --fields \"NAME C 30, BETRAG N 9 2, GEBDAT D, AKTIV L, NOTIZ M\" [--dbt]"},
      {"init", runInit, "init ORDNER [--verein NN] [--name TEXT] [--template ORDNER] [--ohne-index]"},
      {"demo", runDemo,
       "demo ORDNER [--mitglieder N] [--seed N] [--datum TT.MM.JJJJ] [--verein NN] [--name TEXT] "
       "[--benutzer NAME] [--passwort TEXT] [--ohne-anmeldung] [--template ORDNER]"},
      {"verify", runVerify, "verify ORDNER [--template ORDNER] | verify TABELLE [--index DATEI,...]"},
      {"upgrade", runUpgrade, "upgrade ORDNER [--template ORDNER] [--pruefen]"},
      {"index", runIndex,
       "index TABELLE --tag NAME --key AUSDRUCK [--for BEDINGUNG] [--unique] [--descending] [--file DATEI]"},
      {"pack", runPack, "pack TABELLE|ORDNER [--index DATEI,...]"},
      {"reindex", runReindex, "reindex TABELLE [--index DATEI,...]"},
      {"benutzerpasswort", runUserPassword, "benutzerpasswort ORDNER BENUTZER  (Passwort von der Standardeingabe)"},
      {"probelauf", runDebitTestRun,
       "probelauf ORDNER --datei DATEI [--fach F] [--quartal N] [--jahr JJJJ] [--faelligkeit TT.MM.JJJJ] "
       "[--format 08|02] [--aufteilen N] [--mindestbetrag BETRAG] [--je-status] [--sachbearbeiter KZ] "
       "[--datum TT.MM.JJJJ]"},
      {"kontoauszug", runStatement, "kontoauszug DATEI [--json] [--zeichensatz UTF-8|ISO-8859-1|CP850|CP1252]"},
  };
  return list;
}

}  // namespace zev::tool
