// The framework's own numbered texts: mode captions, the questions before
// saving and deleting, the hints for commands that do not apply, the wait
// text. They keep the numbers the program has always given them; the code
// names them by the constants below.
#pragma once

#include <string>

namespace zev::fw {

inline constexpr int kTextNotWhileEditing = 101;       // "Im Änderungsmodus nicht möglich."
inline constexpr int kTextNotWhileNew = 102;           // "Während der Neuanlage nicht möglich."
inline constexpr int kTextNotWhileSaveQuestion = 103;  // "Während der Speichern-Abfrage nicht möglich."
inline constexpr int kTextNotWhileCopying = 104;       // "Während des Kopierens nicht möglich."
inline constexpr int kTextPleaseWait = 108;            // "Bitte warten ..."
inline constexpr int kTextReady = 111;                 // "Bereit"
inline constexpr int kTextDeleteTitle = 135;           // "Löschen"
inline constexpr int kTextSaveTitle = 136;             // "Speichern"
inline constexpr int kTextModeEdit = 201;              // "Ändern"
inline constexpr int kTextModeNew = 202;               // "Neu"
inline constexpr int kTextSaveQuestion = 203;          // "Änderungen speichern?"
inline constexpr int kTextDeleteQuestion = 204;        // "Datensatz löschen?"
inline constexpr int kTextModeCopy = 205;              // "Kopie"
inline constexpr int kTextRecordLocked = 206;          // the record is held by another workstation
inline constexpr int kTextNextFreeId = 207;            // "Nächste freie Id: "
inline constexpr int kTextError = 208;                 // "Fehler"
inline constexpr int kTextDuplicateId = 209;           // "Doppelte Id im Dialog: "
inline constexpr int kTextTemplateNotFound = 212;      // "Dialogvorlage nicht gefunden: "

// The text with the given number; "" for a number that has none.
// Routine T2.
const std::string& frameworkText(int number);

}  // namespace zev::fw
