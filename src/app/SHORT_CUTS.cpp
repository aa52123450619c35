#include "app/SHORT_CUTS.h"

namespace zev::app {

SHORT_CUTS::SHORT_CUTS(fw::QD_APP& app) : QD_WDIALOG(app, "SHORT_CUTS") { SetCaptionText("Tastenkombinationen"); }

const std::vector<std::pair<std::string, std::string>>& SHORT_CUTS::Anwendung() {
  static const std::vector<std::pair<std::string, std::string>> k = {
      {"Alt-D", "Word Dokument erzeugen und speichern"},
      {"Alt-E", "Empfehlung bei Neuaufnahme"},
      {"Alt-H", "Übersicht der Einträge für Historien"},
      {"Alt-K", "Kündigungsgrund"},
      {"Alt-S", "Auswahl Mitglied (Suchen im Dialog)"},
      {"Strg-T", "Textmarken für WORD"},
      {"Alt-V", "Verweiseintrag löschen"},
      {"Alt-W", "Wiedervorlage fürs Mitglied bearbeiten"},
      {"Strg-W", "Wiedervorlagen insgesamt zeigen"},
  };
  return k;
}

const std::vector<std::pair<std::string, std::string>>& SHORT_CUTS::Technik() {
  static const std::vector<std::pair<std::string, std::string>> k = {
      {"Alt-C", "Mitglied nur aus Mitgliedsstamm löschen"},
      {"Alt-C", "Mitgliedsstamm auf doppelte Einträge prüfen"},
      {"Alt-R", "Kopieren von Blank.bmp nach C:\\Programme\\RRVER10"},
      {"Alt-U", "Alle Datensätze entsperren"},
  };
  return k;
}

void SHORT_CUTS::Declare(fw::DialogLayout& d) {
  int id = 200;
  auto& app = d.group(101, "Anwendung");
  for (size_t i = 0; i < Anwendung().size(); ++i, id += 2) app.row().text(id, "", 8).text(id + 1, "", 42);
  auto& tech = d.group(102, "Programm Technik");
  for (size_t i = 0; i < Technik().size(); ++i, id += 2) tech.row().text(id, "", 8).text(id + 1, "", 42);
  d.buttons().button(fw::IDOK, "OK", true);
}

void SHORT_CUTS::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  int id = 200;
  for (const auto* list : {&Anwendung(), &Technik()})
    for (const auto& [key, text] : *list) {
      SetText(id++, key);
      SetText(id++, text);
    }
}

}  // namespace zev::app
