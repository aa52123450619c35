#include "data/DataTexts.h"

namespace zev::data {

std::string DataTexts::errorTitle() { return "Datenbankfehler"; }

std::string DataTexts::tableMissing(const std::string& name) { return "Die Datenbank " + name + " existiert nicht!"; }

std::string DataTexts::tableBusy(const std::string& name) {
  return "Die Datenbank " + name + " kann momentan nicht geöffnet werden!\r\nNoch einmal versuchen?";
}

std::string DataTexts::notAnIndex(const std::string& file) {
  return "Die Datei " + file + " ist keine dBase Indexdatei!";
}

std::string DataTexts::indexCannotOpen(const std::string& file) {
  return "Die Datei " + file +
         " läßt sich nicht öffnen! Möglicherweise wird sie von einem anderem Programm benutzt, oder sie existiert "
         "nicht.";
}

std::string DataTexts::indexFaulty(const std::string& file, const std::string& table, int step) {
  return std::to_string(step) + "-Die Indexdatei " + file + " ist fehlerhaft oder paßt nicht zur Datenbank! " + table;
}

std::string DataTexts::pleaseWait() { return "Bitte warten ..."; }

const std::vector<std::string>& DataTexts::standardTexts() {
  static const std::vector<std::string> texts = {
      "Datensatz kann nicht gespeichert werden !\r\nBitte noch einmal speichern !",
      "Mitglied >< bereits gelöscht !!! ",
      "-Datensatz bereits gesperrt. ",
      "AnwenderIn ist nicht änderungsberechtigt ! ",
      "Fehler beim Lesen der registierten Drucker",
      "Bitte aktive Tabelle/Übersicht erst schließen !",
      "Folgende Datenbank kann nicht geöffnet werden: ",
      "Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\nBitte später noch einmal versuchen.",
      "Kann Datensatz nicht an JOURNAL.DBF anhängen.\r\nBitte über Alt-F10 (Neu) manuell hinzufügen !",
      " konnte nicht erzeugt werden!",
  };
  return texts;
}

const std::string& DataTexts::nachricht(int number) {
  static const std::string none;
  const auto& t = standardTexts();
  return number >= 1 && static_cast<size_t>(number) <= t.size() ? t[static_cast<size_t>(number - 1)] : none;
}

}  // namespace zev::data
