// The reminder and dues-invoice run of window MAHNUNG ("&Mahnungslauf"):
// fills the control rows `CONTROL` of one run code, raises the members'
// dunning state, books the dunning fee and remembers the expected transfers
// `BAZ`.
//
// createDunningRun
//   1. checks the entries (checkDunningRequest);
//   2. holds `CONTROL` by a file lock for the whole run ("Ein anderer
//      Anwender benutzt bereits CONTROL.DBF") and deletes the rows of the
//      run code (and mandant);
//   3. with "Mahnungen/Rechnungen für BZÜ, MT940 merken" cleans `BAZ`;
//   4. walks `MITGLIED` in member order (BulkRun: progress, stop) and, for
//      each member the run takes, computes the amounts (DunningAmounts).
//      Above the minimum the member is, in this order and under the member's
//      record lock: given the reference and the `BAZ` row; marked reminded
//      (MAHNEN, MAHNZAHL, MAHNDAT, RMONAT, the fee added to OMAHNG) or
//      invoiced (RECHNUNG, RBETRAG, RMONAT) and the record written; the fee
//      booked in the journal ("05", "MAHNGEBÜHR"); the control row appended.
//      Not above the minimum, a member the same run code had selected before
//      is released (RMONAT blank, MAHNEN/MAHNDAT/MAHNBTRG or
//      RECHNUNG/RBETRAG cleared).
//
// Restart safety. Everything a member gets is decided from the member
// record, so a second Start, a stopped run or a killed program can simply be
// started again with the same entries: a member whose record already says
// "reminded by this run code at this level" (MAHNEN, MAHNZAHL = the digit,
// RMONAT = year + code) is not charged again; the run only writes its
// control row again and, should the program have died between the member
// record and the journal row, books the missing fee row dated MAHNDAT. The
// control rows of the run code are always made afresh.
//
// A dry run ("Probelauf") writes control rows only: no member, `BAZ` or
// journal change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "common/BulkRun.h"
#include "payments/dunning/DunningAmounts.h"
#include "payments/dunning/DunningTables.h"

namespace zev::payments::dunning {

// Which members a run looks at (page "Selektion").
enum class MemberChoice {
  All,        // every member
  Collected,  // 2031 "bereits erfasste Mtgl." / 2032 "Mitglieder einzeln"
  Selection,  // 2034 "Mitglieder lt. Selektion"
};

struct DunningRequest {
  std::string mandant;        // 112; "" unless "Abgrenzung Verein beachten"
  std::string runCode = "1M"; // 1034 "x.Mahnung, x.Rechnung"
  DunningSettings settings;   // month, year, 1030, 1024, 1023
  Money fee;                  // 1038 "Mahngebühr in Höhe von"
  Money minimum;              // 1041 "Nur Beträge größer als"
  bool remindDebitMembers = false;  // 1021 "Lastschriftteilnehmer mahnen"
  bool remindInstalments = false;   // 1022 "Ratenzahler mahnen"
  bool skipUndeliverable = true;    // 1031 "unbekannt verzogen nicht mahnen"
  bool rememberTransfers = false;   // 1045 "Mahnungen/Rechnungen für BZÜ, MT940 merken"
  bool dryRun = false;              // 1053 "Probelauf"
  MemberChoice choice = MemberChoice::All;
  std::vector<std::string> members;  // the collected members
  // True for a member (MITGLIED positioned) the selection takes.
  std::function<Result<bool>(xbase::WorkArea& mitglied)> selection;
  // A member without the direct-debit flag whose bank record debits: true
  // when the flag is to be set ("Korrigieren ?").
  std::function<bool(const std::string& memberNumber)> correctDebitFlag;
  std::string clerk;   // SACHB
  std::string pcName;  // PCNAME
  Date today;

  bool invoice() const { return runCode.size() == 2 && runCode[1] == 'R'; }
  int level() const { return runCode.empty() ? 0 : runCode[0] - '0'; }
  // RMONAT of a member this run selects: "26" + "1M".
  std::string runMark() const;
  // BISDAT before the end of membership: the last day of the month.
  Date periodEnd() const;
};

struct DunningRunResult {
  int rows = 0;       // control rows written
  Money total;        // sum of ALLSUM
  Money fees;         // dunning fees booked in this run
  int charged = 0;    // members newly reminded or invoiced
  int released = 0;   // members released under the minimum
  int alreadyCharged = 0;  // members this run code had reminded before (no second fee)
  std::vector<std::string> problems;  // members refused, one line each
  std::vector<std::string> locked;    // members another workstation held
  bool stopped = false;
  std::string message;  // the closing message
};

// The entries; the messages of the dialog.
Status checkDunningRequest(const DunningRequest& request);

// The whole run (see above). Fails (nothing changed) when the entries are
// wrong or `CONTROL` cannot be held.
Result<DunningRunResult> createDunningRun(Ui& ui, const common::AppFacts& facts, DunningTables& tables,
                                          const DunningRequest& request, const common::BulkRun& bulk);

// The summary (1052 "Summe Mahnungen/Rechnungen"): the same amounts summed
// over the members, nothing written but the summary row "SM" of `CONTROL`
// (the number and sum of credits in ANZGUTH/GUTHABEN).
struct DunningSummary {
  int members = 0;
  DunningAmounts sums;
  Money total;
  int credits = 0;
  Money creditSum;
};
Result<DunningSummary> createDunningSummary(DunningTables& tables, const DunningRequest& request,
                                            const common::BulkRun& bulk);

// The dunning member as the amounts see it: the member record the area
// stands on and its insurance record (looked up).
Result<DunningMember> readDunningMember(const xbase::WorkArea& mitglied, xbase::WorkArea& rechtsch);

}  // namespace zev::payments::dunning
