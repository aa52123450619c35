// The direct-debit run of window LASTSCHRIFT ("S&tart LS"): fills the
// control rows `LSCONTRL` of one debit slot from the bank records and writes
// the SEPA files from them.
//
// createDebitRun
//   1. checks the entries (slot, year, quarter, extra lines, folder);
//   2. holds `LSCONTRL` by a file lock for the whole run (one run at a time;
//      another workstation gets "Kann >LSCONTRL.DBF< nicht exclusiv öffnen.");
//   3. deletes the slot's control rows and its returned debits (`NONZAHL`);
//   4. walks `MITGBANK` in member order (BulkRun: progress, stop, a bank
//      record locked elsewhere stops the run) and appends one control row per
//      member whose amount (DebitAmounts) is above the minimum; lapsed
//      mandates (36 months unused) are left out and listed; two bank records
//      of one member stop the run as faulty; account data the bank would
//      refuse mark it faulty and are listed;
//   5. unless the run is faulty or stopped, writes the files (writeSlotFiles).
//
// writeSlotFiles reserves the SEPA running number (`LFDSEPA` of the SEPA
// master row) and stores it BEFORE any file is written; a number that cannot
// be stored fails the run, so no message id is ever sent twice. The files
// are written whole or not at all (DebitFileWriter). Only after they are on
// disk do the control rows get `SEPA` true: booking refuses a slot whose
// rows lack it, so a faulty, stopped or crashed run can never be booked.
//
// A test run ("Probelauf") changes nothing but the control rows of its
// slot: no returned debits are deleted, the bank records keep `KZLS`, the
// running number is not advanced, the mandant record keeps the last run,
// and its rows are not bookable.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Money.h"
#include "base/Platform.h"
#include "base/Status.h"
#include "common/BulkRun.h"
#include "payments/debit/DebitAmounts.h"
#include "payments/debit/DebitTables.h"
#include "payments/debit/PreNotification.h"
#include "payments/sepa/DebitFilePlanner.h"
#include "payments/sepa/DebitFileWriter.h"

namespace zev::payments::debit {

struct DebitRunRequest {
  std::string mandant;  // "" with one mandant
  std::string slot;     // 1119 "Lastschriftenfach"
  DebitRunSettings settings;
  Date dueDate;         // 1146
  std::filesystem::path fileName;  // 1130; only a name ending in ".xml" writes files
  sepa::PainVersion version = sepa::PainVersion::Pain008_001_08;
  sepa::FileLayout layout = sepa::FileLayout::OneFileForAllGroups;
  int splitSize = 0;    // 1148
  bool testRun = true;  // 1149 "Probelauf"
  // "Lastschriften einzeln": only these members, in this order.
  std::vector<std::string> singleMembers;
  // "Lastschriften lt. Selektion": true for a member (MITGLIED positioned) to debit.
  std::function<Result<bool>(xbase::WorkArea& mitglied)> selection;
  // "Vorabankündigung": list the debits that differ from the member's last
  // one (PreNotification).
  bool preNotification = false;
  std::string clerk;     // SACHB and the clerk code of the message id
  std::string association;  // KEYVEREIN of returned debits
  Date today;
  DateTime createdUtc;
};

struct DebitRunResult {
  int debits = 0;
  Money total;
  std::vector<std::string> lapsedMandates;  // members left out: mandate lapsed
  std::vector<std::string> problems;        // faulty account data, one line each
  std::vector<DebitToNotify> toNotify;      // with preNotification: the debits to announce
  std::string doubleMember;                 // two bank records: the member
  bool faulty = false;
  bool stopped = false;
  bool filesWritten = false;
  sepa::WrittenDebitFiles files;
  int runningNumber = 0;
  std::string message;  // the closing message for the clerk
};

// Step 1: the entries; the messages of the dialog.
Status checkDebitRequest(Platform& platform, const DebitRunRequest& request);

// The whole run. Fails (nothing changed) when the control table cannot be
// held; otherwise the result tells what happened, also when no file was
// written.
Result<DebitRunResult> createDebitRun(Platform& platform, DebitTables& tables, const DebitRunRequest& request,
                                      const common::BulkRun& bulk);

// Writes the files of the slot's control rows (step 5 on its own, also for
// a slot filled earlier). Sets `SEPA` (and the amendment flags) on the rows
// of a real run after the files are on disk.
Result<sepa::WrittenDebitFiles> writeSlotFiles(Platform& platform, DebitTables& tables, const DebitRunRequest& request,
                                               int* runningNumber = nullptr);

// "01" + mandant, or "03" + mandant for the comfort-letter run.
std::string sepaMasterKey(const DebitRunRequest& request);

}  // namespace zev::payments::debit
