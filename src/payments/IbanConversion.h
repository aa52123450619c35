// The exchange with an external IBAN conversion (window BLZ_EXPORT_IMPORT,
// "Export - Import von Bankleitzahlen"): the bank records chosen by a
// condition go out as a fixed-width text file, the converted file comes back
// and its new IBAN and BIC are written into the bank records.
//
// File format: one line per account, CR LF, Windows code page 1252, the
// fields of the exchange table BLZEXPO in table order, each padded with
// blanks to its width:
//   LKZ 2 (country, "DE"), ANWENDERKZ 52 (member number followed by the
//   account holder), IBANALT 34 (old IBAN without blanks), IBANNEU 34 (new
//   IBAN without blanks), BICNEU 11 (new BIC)      = 133 characters.
// Lines the converter shortened by their trailing blanks are read as well.
//
//   auto rows = IbanConversion::collect(mitgbank, [&](const xbase::WorkArea& a) { return condition(a); });
//   std::string bytes = IbanConversion::write(*rows);
//   ...
//   auto back = IbanConversion::parse(fileBytes, "konvert.txt");
//   IbanImportResult r = IbanConversion::apply(mitgbank, zevblz, *back, 7, ask);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct IbanConversionRow {
  std::string lkz = "DE";
  std::string anwenderKz;  // member number + account holder
  std::string ibanAlt;
  std::string ibanNeu;
  std::string bicNeu;
};

struct IbanImportResult {
  uint64_t changed = 0;
  std::vector<std::string> problems;  // the messages of the rows passed over
  bool stopped = false;               // the person ended the import at a problem
};

class IbanConversion {
 public:
  static constexpr size_t kLineLength = 133;

  // A row per bank record for which the condition holds (all without
  // one), in the table's current order: ANWENDERKZ = member number (12) +
  // account holder, IBANALT = the IBAN without blanks.
  static Result<std::vector<IbanConversionRow>> collect(
      xbase::WorkArea& mitgbank, const std::function<Result<bool>(const xbase::WorkArea&)>& condition = {});
  static std::string write(const std::vector<IbanConversionRow>& rows);
  // Reads a converted file; a line longer than 133 characters is refused
  // with its number.
  static Result<std::vector<IbanConversionRow>> parse(std::string_view bytes, const std::string& source);

  // The bank code of the new IBANs (characters 5 to 12 of the first row's
  // IBANNEU) and the question before the import: "Es werden <n> Datensätze
  // für die neue BLZ <code> übernommen."
  static std::string newBankCode(const std::vector<IbanConversionRow>& rows);
  static std::string importQuestion(const std::vector<IbanConversionRow>& rows);

  // Writes each row into the member's bank record under its lock: KTONR =
  // the last 10 characters of IBANNEU with 12 digits, BLZ = characters 5 to
  // 12, BIC = BICNEU, IBANNR = IBANNEU in groups of four, BANK = the
  // directory's name (kept when the code is not in ZEVBLZ). The member number
  // is the first `memberNumberLength` characters of ANWENDERKZ. A row whose
  // member has no bank record ("Mitgl.Nr. ><n>< nicht mehr in
  // Kontodaten!"), no new IBAN ("Für Mitgl.Nr. ><n>< fehlt die neue
  // IBAN-NR.!"), a new IBAN that fails the IBAN check, or a record locked
  // elsewhere is passed over; `ask` gets the message and returns false to
  // end the import there.
  static IbanImportResult apply(xbase::WorkArea& mitgbank, xbase::WorkArea& zevblz,
                                const std::vector<IbanConversionRow>& rows, size_t memberNumberLength,
                                const std::function<bool(const std::string&)>& ask);
};

}  // namespace zev::payments
