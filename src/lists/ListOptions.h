// What the clerk chose in the "Listen" dialog for one run: the list type
// and its options, where the members come from, the print order and the
// output.
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "lists/DmbRegistration.h"
#include "lists/EmaInquiry.h"
#include "lists/ListType.h"

namespace zev::lists {

// The print orders of the page "Drucken" (3020 .. 3023).
enum class ListOrder { Number, Name, Postcode, Street };

struct ListOptions {
  ListKind kind = ListKind::Members;
  std::string mandant;  // header 112: the mandant code ("" = the association's only one)

  // "MI"
  bool lOffen = false;         // 1020 "offene Beträge drucken"
  bool lKonto = false;         // 1021 "Kontodaten (LS) drucken"
  bool lTelefon = false;       // 1029 "Telefoninfo drucken"
  bool lPerson2 = false;       // 1024 "Daten 2.Person drucken"
  bool lEndeBeachten = true;   // 1022 "Ende Mitgliedschaft beachten" (also "EMAIL" and "2P")
  bool lMandantBeachten = true;  // 1030 "Abgrenzung Verein beachten" (several mandants)

  // "EMA"
  bool lMitAdresse2P = false;  // 1027 "mit Adresse der 2. Person"
  bool lNur2P = false;         // 1061 "nur 2. Person"
  bool lBuchen = false;        // 1023 "mit Buchen der EMA-Gebühr"
  std::string cGebuehrKz;      // 1051 fee code ("1": fee 1, else fee 2)
  std::string cGebuehrGrund;   // 1052 fee reason (NFKZ1/NFKZ2)
  Money nGebuehr;              // 1053
  Date dBuchung;               // 1054
  std::string cBuchText = "EMA-Gebühr";  // 1055

  // "RSV"
  bool lMitPraemien = false;   // 1026 "Ausdruck mit offenen Prämien" (1025 "Standardausdruck" otherwise)
  Date dRsvAnfang;             // 1070 "Stichtag Anfang RSV" (empty: no limit)
  Date dRsvEnde;               // 1071 "Stichtag Ende RSV"

  // "KS"
  int nJahr = 0;               // 1065 "Beitritt im Jahr"

  // Page "Selektion": picked members (2031/2032) or the condition (2033).
  bool lEinzeln = false;
  std::vector<std::string> aMitglieder;
  std::string cCondition;

  // Page "Drucken".
  ListOrder order = ListOrder::Number;
  Date dDruck;                 // 3040 print date
  std::string cPrinter;        // 3050
  bool lExport = false;        // 3041 "Liste exportieren" (3043 "Ansicht - Ausdruck" otherwise)
  std::string cExportFile;     // 3045
  EmaFormat emaFormat = EmaFormat::Olmera;  // 3055
  RsvFormat rsvFormat = RsvFormat::Dmb;     // 3056
  bool lHistorie = false;      // 3080 "Daten für Historie speichern"
  std::string cHistorieId;     // 3085 event kind (HPROFILE)
  std::string cHistorieText;   // 3086 remark
  bool lArchiv = false;        // 3115 "Archivieren"
  std::string cArchivPrinter;
};

}  // namespace zev::lists
