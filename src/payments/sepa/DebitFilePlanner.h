// Routines LASTSCHRIFT_SEPACENTER / LASTSCHRIFT_SEPAXML (dues writer) and
// WSRECHNUNG_WS_SEPACENTER / WSRECHNUNG_WS_SEPAXML (invoice writer): from
// the debits of one slot to the SEPA files that hold them. The debits are
// grouped by sequence type into payment blocks, split into files of at most
// N debits (dues writer), the files named and the ids formed:
//
//   message id       GLID "." clerk "-" slot "-" running number (4 digits)
//                    "-" file number (2 digits)      "DE98ZZZ09999999999.ab-A-0042-01"
//   payment-info id  message id "-" group digit      "...-0042-01-1"
//   mandate id       member number "/" mandate sequence            "4711/001"
//   end-to-end id    dues: GLID "-MNR." member number, cut to 35;
//                    invoices: the payment-information id
//
// The message id is kept within 33 characters so that the payment-
// information id stays within 35: the clerk code is shortened first, then
// the creditor identifier; slot, running number and file number, which make
// the id unique, are never cut.
//
// The running number (`LFDSEPA` + 1 of the SEPA master row) is an input:
// the caller reserves runningNumbersNeeded() numbers, stores the last of
// them in the master row under its lock, and only then plans and writes with
// the first. A run that cannot store the number writes nothing, so no
// message id is ever sent twice. A test run ("Probelauf") passes `LFDSEPA`
// itself and stores nothing.
//
//   std::vector<DebitOrder> orders = ...;            // the slot's control rows
//   int n = runningNumbersNeeded(orders, request.layout);
//   request.firstRunningNumber = reserved;           // LFDSEPA + 1, stored LFDSEPA + n
//   auto plan = planDebitFiles(request, orders);
//   auto problems = checkDebitFilePlan(*plan);       // show them to the clerk
//   auto written = writeDebitFiles(platform, *plan); // DebitFileWriter.h
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "payments/sepa/DirectDebitCheck.h"
#include "payments/sepa/DirectDebitDocument.h"

namespace zev::payments::sepa {

// The old-bank-data record (`BANKOLD`, `BNKOLD02`) that the member's bank
// record names by `KEYBANKOLD`.
struct OldBankData {
  bool settled = false;       // ERLEDIGT
  bool ibanIsOld = false;     // IBANISOLD
  bool bicIsOld = false;      // BICISOLD
  bool mandateIsOld = false;  // MNDTISOLD
  std::string memberNumber;     // the former member number
  std::string mandateSequence;  // the former mandate sequence
};

// The amendment a debit carries, and what the run records in its control
// row (`ALTIBAN`, `ALTBIC`, `ALTMANDAT`) so that booking the debits marks
// the old record `ERLEDIGT`:
// - no old record, or a settled one: `AmdmntInd` false, all three false;
// - an open one with a flag set: `AmdmntInd` true, `OrgnlMndtId` = former
//   member number "/" former sequence when the mandate changed (ALTMANDAT),
//   `OrgnlDbtrAcct` "SMNDA" when IBAN or BIC changed (ALTIBAN and ALTBIC);
// - an open one without any flag: no `AmdmntInd` at all.
struct AmendmentDecision {
  MandateAmendment amendment;
  bool oldIban = false;
  bool oldBic = false;
  bool oldMandate = false;
};
AmendmentDecision decideAmendment(const std::optional<OldBankData>& old);

// One debit of the slot: a control row of `LSCONTRL` with the member's bank
// record, texts as stored.
struct DebitOrder {
  std::string memberNumber;     // MITGNR
  std::string mandateSequence;  // MNDTFOLGE
  SequenceType sequenceType = SequenceType::Rcur;  // from STATUSLS
  Money amount;                 // the sum of the row's amounts
  std::string accountHolder;    // KTOINH
  std::string iban;             // IBANNR of the bank record, blanks allowed
  std::string bic;              // BIC of the bank record
  Date mandateSignatureDate;    // MANDATDAT; empty: today
  std::optional<OldBankData> oldBankData;
  // The member's address; sent only for an account outside the EEA.
  std::optional<PostalAddress> address;
  std::string remittance;  // VZWECK
};

enum class DebitWriter { Dues, Invoice };

enum class FileLayout {
  OneFileForAllGroups,  // "Datei für EBICS Einlieferung erzeugen."
  OneFilePerGroup,      // "Eine Datei je LS-Status erzeugen (HBCI/TAN)."
};

struct DebitFileRequest {
  DebitWriter writer = DebitWriter::Dues;
  PainVersion version = PainVersion::Pain008_001_08;
  FileLayout layout = FileLayout::OneFileForAllGroups;
  // "Datensätze je Ausgabedatei": debits per file, 0 for one file (the
  // invoice writer never splits).
  int splitSize = 0;
  // The name entered ("LS-Ausgabedatei"); must end in ".xml".
  std::filesystem::path fileName;
  Creditor creditor;  // the SEPA master row (`ORTINKASSO`, `IBANNR`, `BIC`, `GLID`)
  std::string clerkCode;
  std::string slot;
  int firstRunningNumber = 0;  // reserved by the caller, see above
  Date collectionDate;
  DateTime createdUtc;  // Platform::utcNow()
  Date today;           // signature date of mandates without one
};

struct PlannedFile {
  std::filesystem::path path;
  DirectDebitDocument document;
};

struct DebitFilePlan {
  std::filesystem::path fileName;  // as entered
  std::vector<PlannedFile> files;
  CheckOptions checkOptions;
  int runningNumbersUsed = 0;
};

// How many running numbers one writing uses: one for all groups in one
// file, one per sequence type present in the mode with one file per group.
int runningNumbersNeeded(const std::vector<DebitOrder>& orders, FileLayout layout);

// The files of the slot. The debits keep their order within a sequence
// type; the blocks follow the group digits (RCUR, OOFF, FNAL, FRST). Texts
// are put into the SEPA character set and cut to their limits (names 70,
// remittance text 140 as fitRemittanceText does). Fails without debits
// ("Keine Lastschriften für Fach <slot> gefunden."), for a name not ending
// in ".xml", or without a reserved running number.
Result<DebitFilePlan> planDebitFiles(const DebitFileRequest& request, const std::vector<DebitOrder>& orders);

// The problems of all files (each problem once).
std::vector<SepaProblem> checkDebitFilePlan(const DebitFilePlan& plan);

// The message id as above, at most 33 characters.
std::string formMessageId(std::string_view creditorId, std::string_view clerkCode, std::string_view slot,
                          int runningNumber, int fileNumber);

// The name of a file: with `part` 0 and no sequence type the name entered
// with its base name in lower case; otherwise the base name in upper case
// without ".xml", then "_" + the sequence code (when given), "_" + the part
// as two digits (when above 0), and ".xml". Only the base name changes case.
std::filesystem::path debitFileName(const std::filesystem::path& entered, std::optional<SequenceType> type,
                                    int part);

}  // namespace zev::payments::sepa
