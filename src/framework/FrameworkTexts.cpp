#include "framework/FrameworkTexts.h"

#include <map>

namespace zev::fw {

const std::string& frameworkText(int number) {
  static const std::map<int, std::string> texts = {
      {101, "Im Änderungsmodus nicht möglich."},
      {102, "Während der Neuanlage nicht möglich."},
      {103, "Während der Speichern-Abfrage nicht möglich."},
      {104, "Während des Kopierens nicht möglich."},
      {108, "Bitte warten ..."},
      {111, "Bereit"},
      {135, "Löschen"},
      {136, "Speichern"},
      {201, "Ändern"},
      {202, "Neu"},
      {203, "Änderungen speichern?"},
      {204, "Datensatz löschen?"},
      {205, "Kopie"},
      {206, "Der Datensatz wird an einem anderen Arbeitsplatz bearbeitet und ist gesperrt."},
      {207, "Nächste freie Id: "},
      {208, "Fehler"},
      {209, "Doppelte Id im Dialog: "},
      {212, "Dialogvorlage nicht gefunden: "},
  };
  static const std::string empty;
  auto it = texts.find(number);
  return it == texts.end() ? empty : it->second;
}

}  // namespace zev::fw
