// German texts for Qt's own buttons and dialogs ("Ja", "Nein", "Abbrechen"):
// the qtbase translation of the system's Qt.
#pragma once

class QCoreApplication;

namespace zev::gui {

class GermanTranslation {
 public:
  // Loads qtbase_de from Qt's translation folder and installs it; false when
  // the translation is not installed (Qt's English texts stay).
  static bool install(QCoreApplication& app);
};

}  // namespace zev::gui
