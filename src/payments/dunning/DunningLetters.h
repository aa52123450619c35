// The letters of a reminder or invoice run (window MAHNUNG, page "Drucken",
// "&Formular"): for every control row of the run, in the chosen order, the
// text block merged with the member's data (the keyword merge of the
// letters), the open-items list, the payment slip with its reference
// number and payer, and the EPC QR code the slip's transfer is read from,
// written as one row of the letter table `MAHNA4`. The report runtime
// prints the table (MAHNA4.RRW, or MAHNA4OG.RRW as one PDF per member).
//
// Dunning keywords besides those of the letters: "#Mahnung" ("1.
// Erinnerung" / "1. Rechnung"), "#REFNR", "#ePost" (association / member
// number), "#St-Nr.", "#NFKZ1", "#NFKZ2", "#NOSIGN" (removed), "#ROUTUNG".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "data/DataSession.h"
#include "payments/dunning/OpenItems.h"

namespace zev::payments::dunning {

enum class LetterOrder { MemberNumber, Name, Street, Postcode };  // 3020 .. 3023

struct DunningLetterRequest {
  std::string runCode = "1M";
  std::string mandant;
  std::string textBlock;      // 3036 "Kennung Textbaustein"
  Date printDate;             // 3040
  int firstLine = 7;          // 3038: empty lines before the text
  int margin = 7;             // 3044
  int slipShift = 2;          // 3047
  bool secondPersonOnly = false;  // 3041
  LetterOrder order = LetterOrder::MemberNumber;
  OpenItemCaptions captions;
  bool firstNameFirst = false;
  bool pdfPerMember = false;  // 3095: the layout prints the address itself
  std::string vnr;            // association number
  std::string login, clerkCode;
  std::filesystem::path dataDir;
  std::filesystem::path letterTable;  // the MAHNA4 table to write
};

struct DunningLetterResult {
  int letters = 0;
  // Member number and total of every letter, in the letter table's order.
  std::vector<std::pair<std::string, Money>> written;
  std::vector<std::string> problems;  // members left out, merge notices
};

// The letter table's fields: those of `MAHNA4` and the text of the QR code
// (`GIROCODE`).
std::vector<xbase::FieldDef> dunningLetterFields();

Result<DunningLetterResult> writeDunningLetters(data::DataSession& session, const DunningLetterRequest& request);

}  // namespace zev::payments::dunning
