// The old bank data BANKOLD (BNKOLD02 for the second bank table): what a
// bank record was before its mandate reference, IBAN, BIC or creditor
// identifier changed, kept until the next SEPA file has told the bank of
// the amendment (AmdmntInfDtls) and the booking of that debit marked it
// reported (ERLEDIGT).
//
// Key (order IGLBANKO): GLID (18) + MITGNR (12) + MNDTFOLGE (3) + BANKDAT as
// yyyymmdd = 41 characters, the value the bank record keeps in KEYBANKOLD.
//
//   auto before = BankSnapshot::read(mitgbank);          // before the change
//   ... change the bank record ...
//   auto key = OldBankData::save(bankold, mitgbank, *before, glid, change, today);
//   // SEPA writer:
//   auto amendment = OldBankData::amendmentFor(bankold, keybankold);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "payments/SepaMandate.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

// What the SEPA writer puts into a transaction for the old bank data a
// bank record points to.
struct MandateAmendment {
  enum class Indicator {
    False,   // no old data, or reported already: AmdmntInd "false"
    True,    // AmdmntInd "true" with AmdmntInfDtls
    Absent,  // open old data without a change flag: no AmdmntInd element
  };
  Indicator indicator = Indicator::False;
  std::optional<std::string> originalMandateId;   // OrgnlMndtId (MNDTISOLD)
  bool otherBank = false;                         // OrgnlDbtrAcct "SMNDA" (IBANISOLD or BICISOLD)
  std::optional<std::string> originalCreditorId;  // OrgnlCdtrSchmeId (GLIDISOLD)
};

class OldBankData {
 public:
  static std::string recordKey(std::string_view glid, std::string_view mitgnr, std::string_view mndtfolge, Date bankdat);

  // Routine SaveOldMandat. Keeps `before` (the bank record's state before
  // the change) under today's date: a record with the key gets the flags
  // that are set; else a record of the member and creditor identifier of
  // the same date (a second change that day) gets them; else a record is
  // appended with the old data and the flags. The bank record the mitgbank
  // area stands on (locked by the caller) gets KEYBANKOLD = the key of the
  // record that holds the data and ALTKTODATE = its date. The result is
  // that key. Messages: "Kann Datensatz für BANKOLD.DBF nicht sperren.",
  // "Kann Datensatz für BANKOLD.DBF nicht hinzufügen." (table name as opened).
  static Result<std::string> save(xbase::WorkArea& bankold, xbase::WorkArea& mitgbank, const BankSnapshot& before,
                                  std::string_view glid, const MandateChange& change, Date today);

  // The amendment for the old data named by KEYBANKOLD (empty: none).
  static Result<MandateAmendment> amendmentFor(xbase::WorkArea& bankold, std::string_view keyBankOld);
  // The booking of the debit that reported the amendment: ERLEDIGT = true.
  static Status markReported(xbase::WorkArea& bankold, std::string_view keyBankOld);

  // Positions the area on the record of a key; false when there is none.
  static Result<bool> seekKey(xbase::WorkArea& bankold, std::string_view key);
};

}  // namespace zev::payments
