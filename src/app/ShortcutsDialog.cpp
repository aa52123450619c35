#include "app/ShortcutsDialog.h"

namespace zev::app {

ShortcutsDialog::ShortcutsDialog(fw::Application& app) : Dialog(app, "SHORT_CUTS") { setCaptionText("Tastenkombinationen"); }

const std::vector<std::pair<std::string, std::string>>& ShortcutsDialog::applicationKeys() {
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

const std::vector<std::pair<std::string, std::string>>& ShortcutsDialog::technicalKeys() {
  static const std::vector<std::pair<std::string, std::string>> k = {
      {"Alt-C", "Mitglied nur aus Mitgliedsstamm löschen"},
      {"Alt-C", "Mitgliedsstamm auf doppelte Einträge prüfen"},
      {"Alt-R", "Kopieren von Blank.bmp nach C:\\Programme\\RRVER10"},
      {"Alt-U", "Alle Datensätze entsperren"},
  };
  return k;
}

void ShortcutsDialog::declare(fw::DialogLayout& d) {
  int id = 200;
  auto& app = d.group(101, "Anwendung");
  for (size_t i = 0; i < applicationKeys().size(); ++i, id += 2) app.row().text(id, "", 8).text(id + 1, "", 42);
  auto& tech = d.group(102, "Programm Technik");
  for (size_t i = 0; i < technicalKeys().size(); ++i, id += 2) tech.row().text(id, "", 8).text(id + 1, "", 42);
  d.buttons().button(fw::IDOK, "OK", true);
}

void ShortcutsDialog::onInitDialog() {
  Dialog::onInitDialog();
  int id = 200;
  for (const auto* list : {&applicationKeys(), &technicalKeys()})
    for (const auto& [key, text] : *list) {
      setText(id++, key);
      setText(id++, text);
    }
}

}  // namespace zev::app
