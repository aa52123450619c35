// A run that walks the records of one table and changes them one by one,
// each under its own record lock: the contribution adjustment, the BIC
// update, and the debit, dunning, statement and year-change runs. The walk
// is the same for all of them, so it lives here once:
//
//   - the records are visited in the area's current order from the top
//     (natural order: from the first record to the last);
//   - a cheap test on the unlocked record picks the records the run wants;
//   - a wanted record is locked without waiting and read afresh; the step
//     changes it; the change is written and the lock given back;
//   - a record that another workstation holds is passed over and named in
//     the report, or ends the run, as the run's rule says;
//   - every N records (and once at the end) the progress callback is told;
//   - a stop request (the dialog's stop button) ends the run after the
//     current record;
//   - the report counts what was done, passed over and refused.
//
// No dialog is involved: the caller turns the report into its message and
// wires the progress callback to its bar and the stop request to its
// button. While any run is going, anyRunning() is true, so the main window
// can refuse to close.
//
//   BulkRun run({.progressEvery = 20, .onLocked = LockedRule::Skip, .keyField = "MITGNR"});
//   run.onProgress([&](uint64_t done, uint64_t total) { bar.setBar(0, done, total); })
//      .stopWhen([&] { return bar.cancelled(); });
//   BulkRunReport r = run.run(mitglied, wanted, step);
//   // r.done, r.skipped, r.locked ("1000042", ...), r.stopped, r.error
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::common {

// What the step made of one locked record.
enum class RecordOutcome {
  Done,     // changed as the run intends (counted in done)
  Skipped,  // not for this run after all (counted in skipped)
  Failed,   // could not be changed; any pending change is taken back and the run goes on
  Stop,     // the run ends after this record (its change, if any, is kept)
};

// What happens when a wanted record is locked by another workstation.
enum class LockedRule {
  Skip,  // pass it over, name it in the report, go on
  Stop,  // end the run there
};

struct BulkRunOptions {
  // The progress callback is told every this many visited records.
  int progressEvery = 20;
  LockedRule onLocked = LockedRule::Skip;
  // The field that names a record in the report (MITGNR); empty: the
  // record number.
  std::string keyField;
};

struct BulkRunReport {
  uint64_t total = 0;    // records in the table when the run began
  uint64_t visited = 0;  // records looked at
  uint64_t done = 0;
  uint64_t skipped = 0;  // not wanted, or passed over by the step
  uint64_t failed = 0;
  // Keys of the wanted records that another workstation held, in walk order.
  std::vector<std::string> locked;
  // The person asked to stop, a step said Stop, or a locked record ended
  // the run under LockedRule::Stop.
  bool stopped = false;
  // The table error that ended the run early (ok otherwise). Records done
  // before it stay done.
  Status error;

  bool complete() const { return !stopped && error.isOk(); }
};

class BulkRun {
 public:
  // True for a record the run wants; reads the unlocked record, so it may
  // see a state another workstation is about to change: the step tests
  // again after the lock.
  using Wanted = std::function<Result<bool>(const xbase::WorkArea&)>;
  // Changes the locked, freshly read record the area stands on. It may move
  // other areas (the journal), not this one's record pointer.
  using Step = std::function<Result<RecordOutcome>(xbase::WorkArea&)>;
  using Progress = std::function<void(uint64_t visited, uint64_t total)>;
  using StopRequested = std::function<bool()>;
  // Decides per locked record (for example by asking the person); without
  // it the options' rule holds.
  using LockedDecision = std::function<LockedRule(const std::string& key)>;

  explicit BulkRun(BulkRunOptions options = {}) : options_(std::move(options)) {}

  BulkRun& onProgress(Progress p) { progress_ = std::move(p); return *this; }
  BulkRun& stopWhen(StopRequested s) { stop_ = std::move(s); return *this; }
  BulkRun& onLocked(LockedDecision d) { locked_ = std::move(d); return *this; }

  // Walks the area; see the header comment. The area's record pointer is
  // left at the end of the table (or on the record where an error struck);
  // its locks are released and its changes committed.
  [[nodiscard]] BulkRunReport run(xbase::WorkArea& area, const Wanted& wanted, const Step& step) const;

  // True while a run is going in this program.
  static bool anyRunning();

 private:
  std::string keyOf(const xbase::WorkArea& area) const;

  BulkRunOptions options_;
  Progress progress_;
  StopRequested stop_;
  LockedDecision locked_;
};

}  // namespace zev::common
