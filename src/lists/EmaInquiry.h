// The inquiry files for the residents' registration office: the rows of the
// exchange table EMADISK that have no answer yet, written in the format of
// the office's provider. Texts are UTF-8 here; the files are ANSI (CP1252)
// with CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"

namespace zev::lists {

enum class EmaFormat { Olmera, Riser, Meso };

// The captions of the format choice, in the order of EmaFormat.
const std::vector<std::string>& emaFormatCaptions();
// The provider text stored in EMAFORMAT: the caption after "EMA lt. " with
// the comma replaced by a blank ("OLMERA  Berlin").
std::string emaFormatText(EmaFormat format);

// One row of EMADISK (every field at most as wide as the table's).
struct EmaRow {
  std::string SATZART = "AA2";
  std::string MITGNR, NAME, NAMENSTEIL, GEBNAME, GEBNAMTEIL, VORNAME, SEX;
  std::string GEBDAT;  // ddmmyyyy, or blank
  std::string GEBORT, PLZ, ORT, STRASSE, HNR, HNRZUSATZ;
  std::string OKAY = "N";
  std::string EMAFORMAT;
  std::string ERGEBNIS;  // the office's answer; rows with an answer are not asked again
};

// The sender of the Bremen format's header record.
struct EmaSender {
  std::string name;        // ZEVSTAM2.ZEVNAM
  std::string secondLine;  // ZEVSTAM2.ZEVGST
  std::string street;      // ZEVSTAM2.STRASSE, with the house number
  std::string plz, ort;
};

// The file's bytes (CP1252) for the rows, in their order; rows with an
// answer (ERGEBNIS set) are left out. `today` is the Bremen header's date.
std::string writeEmaFile(EmaFormat format, const std::vector<EmaRow>& rows, const EmaSender& sender, Date today);

}  // namespace zev::lists
