// What the clerk chose in the letters dialog for one run: the type, the
// addressees (picked, by returned debits or by condition) and the print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Date.h"
#include "letters/dialog/LetterType.h"
#include "lists/ListOptions.h"

namespace zev::letters {

enum class LetterSource {
  Picked,          // 2031 "bereits erfasste Mitgl.", 2032 "Mitglieder einzeln"
  ReturnedDebits,  // 2033 "Mitglieder lt. Rück-LS": the members of NONZAHL
  Selection,       // 2034 "Mitglieder lt. Selektion"
};

struct LetterOptions {
  LetterKind kind = LetterKind::Resignation;
  std::string mandant;           // header 112 ("" = the association's only one)

  // Page "Brieftyp".
  Date dAustritteBis;            // 1022 "Austritte bis zum"
  Date dBestaetigt;              // 1024 "Kündigung bestätigt am"
  bool lEndeBeachten = false;    // 1025 "Ende Mitgliedschaft beachten" (serial letters)
  bool lMandantBeachten = false; // 1030 "Abgrenzung Verein beachten" (serial letters)

  // Page "Selektion".
  LetterSource source = LetterSource::Selection;
  std::vector<std::string> aMitglieder;
  std::vector<int64_t> aRueckLs;  // the picked returned debits (NONZAHL records)
  std::string cCondition;

  // Page "Drucken".
  lists::ListOrder order = lists::ListOrder::Number;
  std::string cTextBlock;        // 3036
  int nTopLines = 0;             // 3038 "Leerzeilen oberer Rand"
  int nMargin = 0;               // 3044 left margin in blanks
  Date dDruck;                   // 3040 print date
  std::string cPrinter;          // 3050
  bool lExport = false;          // 3042 "Liste exportieren"
  bool lPdfPerMember = false;    // 3055 "Brief pro Mitglied als PDF erzeugen"
  bool lPdfMail = false;         // 3056 "PDF-Dateien per Email versenden" (with 3055)
  std::string cFile;             // 3060 export file, or the PDF folder
  bool lSecondPersonOnly = false;  // 3045 "nur Anschrift 2. Person drucken"
  bool lHistorie = false;        // 3080
  std::string cHistorieId;       // 3085
  std::string cHistorieText;     // 3086
  bool lArchiv = false;          // 3048
  std::string cArchivPrinter;
};

}  // namespace zev::letters
