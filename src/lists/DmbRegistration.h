// The legal-protection registrations for the umbrella association: one
// record per insured member (the exchange table DMBDISK), written as the
// fixed-width file of the umbrella association or as a general CSV file.
// Texts are UTF-8 here; the files are ANSI (CP1252) with CR LF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "output/ExportTable.h"

namespace zev::lists {

enum class RsvFormat { Dmb, Csv };
// The captions of the format choice, in the order of RsvFormat.
const std::vector<std::string>& rsvFormatCaptions();

struct DmbRecord {
  std::string SATZART = "1";
  std::string NRVEREIN;  // the umbrella number, 3 digits
  std::string MITGNR;    // the member number in the umbrella association's digits
  std::string NAME1, NAME2, STRASSE, LANDKZ, PLZ, ORT;
  Date ANFANGM, ENDEM, ANFANGR, ENDER;
  std::string FILLER;
  std::string MITGNRORIG;
  Money SUOPR;
  // For the CSV form.
  std::string name, vname, anrede;
};

// The member number in digits: a number that begins with a letter gives the
// letter's character code in two digits followed by the rest of the number
// up to the picture length; any other number its first 8 characters.
std::string dmbMemberNumber(std::string_view mitgnr, size_t pictureLength);

// The two name lines: "name, first names" and the second person as "name,
// first names". When the first line would exceed 30 characters, there is no
// second person and the salutation code is "6", the first names are split
// over both lines.
void dmbNameLines(std::string_view name, std::string_view vname, std::string_view secondName,
                  std::string_view secondVname, std::string_view anredkz, std::string& name1, std::string& name2);

// The file's bytes.
std::string writeDmbFile(const std::vector<DmbRecord>& records);
std::string writeRsvCsvFile(const std::vector<DmbRecord>& records);
// The general form's columns as a table (exports named ".DBF" or ".XLS"):
// the same captions, the dates as dates.
output::ExportTable rsvExportTable(const std::vector<DmbRecord>& records);

}  // namespace zev::lists
