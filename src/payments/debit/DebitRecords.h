// Reading and writing the records of the direct-debit run: the member with
// its insurance and bank record as the amount engine sees it, the control
// rows `LSCONTRL` of a slot, the SEPA master row `ZEVSEPA` with its running
// number, and the last run kept in the mandant record `ZEVSTAM2`.
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"
#include "payments/debit/DebitAmounts.h"
#include "payments/sepa/DebitFilePlanner.h"
#include "xbase/WorkArea.h"

namespace zev::payments::debit {

// A text field without blanks around it.
Result<std::string> field(const xbase::WorkArea& area, std::string_view name);
// Positions the area on the record of a member through the named order;
// false when there is none (a longer number sharing the start does not count).
Result<bool> seekMember(xbase::WorkArea& area, std::string_view tag, std::string_view memberNumber);

// The member the MITGLIED area stands on, with its bank record (the area
// given) and its insurance record (looked up).
Result<DebitMember> readDebitMember(xbase::WorkArea& mitglied, const xbase::WorkArea& mitgbank,
                                    xbase::WorkArea& rechtsch);
// Writes the fees, OBTRG1 and OBTRG of the member record after a credit of
// the year before was set off (under the member's record lock).
Status writeCreditOffset(xbase::WorkArea& mitglied, const OpenAmounts& open);

struct BankAccount {
  std::string holder;  // KTOINH
  std::string ktonr, blz, iban, bic;
  std::string mandateSequence;  // MNDTFOLGE
  int sequenceGroup = 1;        // STATUSLS from SEQTYPE
  Date signature;               // MANDATDAT
  std::string keyBankOld;       // KEYBANKOLD
};
Result<BankAccount> readBankAccount(const xbase::WorkArea& mitgbank);

struct ControlRow {
  std::string mandant, slot, memberNumber;
  BankAccount account;
  DebitAmounts amounts;
  std::string remittance;
  std::string clerk;
  Date created;
};
Status appendControlRow(xbase::WorkArea& lscontrl, const ControlRow& row);

// A control row as the file writer and the booking read it.
struct SlotRow {
  uint32_t recNo = 0;
  std::string memberNumber, mandateSequence, holder, iban, bic, remittance, stage;  // stage: KZLS
  int sequenceGroup = 1;
  Money amount;  // the sum of the row's amounts
  bool written = false;  // SEPA: the file holding it was written
  bool oldIban = false, oldBic = false, oldMandate = false;
  Date created;
};
// The rows of mandant + slot in the order of `ISTCONTR` (sequence group,
// then as appended).
Result<std::vector<SlotRow>> readSlotRows(xbase::WorkArea& lscontrl, const std::string& mandant,
                                          const std::string& slot);
// The debit the file writer needs for a row, with the member's bank record
// and old bank data; records the amendment flags in the row.
Result<sepa::DebitOrder> debitOrderOf(SlotRow& row, xbase::WorkArea& mitgbank, xbase::WorkArea& bankold);
// SEPA true and the amendment flags, on every row (after the files are on disk).
Status markRowsWritten(xbase::WorkArea& lscontrl, const std::vector<SlotRow>& rows);

struct SepaMaster {
  sepa::Creditor creditor;
  int runningNumber = 0;  // LFDSEPA
};
// The row "01" + mandant (key of INRZEVSE); "Stammdaten SEPA fehlen!".
Result<SepaMaster> readSepaMaster(xbase::WorkArea& zevsepa, const std::string& key);
// Locks the row, reads `LFDSEPA`, stores it + n, and returns the first of
// the n numbers (after 9999 the count starts again at 1). Fails, storing
// nothing, when the row cannot be locked or written.
Result<int> reserveRunningNumbers(xbase::WorkArea& zevsepa, const std::string& key, int n);

// QBELEG (year + quarter), LSFACH and LSDATUM of the mandant's record.
Status rememberLastRun(xbase::WorkArea& zevstam2, const std::string& mandant, const DebitRunSettings& settings,
                       const std::string& slot, Date today);

}  // namespace zev::payments::debit
