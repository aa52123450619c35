// The runs of the dialog "Historie": the history reports (every entry the
// condition keeps; the recommendations "EMP" or the cancellation reasons
// "KUE" only), the marking of members with at least n entries in EXTRA1,
// and the deletion of the entries the condition names.
//
//   HistoryEvaluation h(place, options);
//   HistoryResult r = h.report();   // work table LIHIST + clerk, HISTLIST.RRW
//   HistoryResult d = h.remove();   // asks first, deletes under each record lock
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/Date.h"
#include "letters/dialog/LetterRun.h"
#include "output/ReportRuns.h"

namespace zev::letters {

enum class HistoryReport { History, Recommendations, Cancellations };

struct HistoryOptions {
  HistoryReport report = HistoryReport::History;
  int nThreshold = 1;          // 1021 "Drucken ab Vorkommnis"
  bool lSummary = false;       // 1025 " nur Zusammenfassung"
  Date dDruck;                 // 1040
  std::string cPrinter;        // 1050
  std::string cExportFile;     // 1045: the report as a file ("…pdf" a PDF); empty: the preview
  std::string cCondition;      // page "Selektion", over the fields of HISTORIE (and MITGLIED->...)
};

struct HistoryResult {
  enum class End { Done, Cancelled, NothingFound, Stopped };
  End end = End::Stopped;
  int64_t read = 0;
  int64_t rows = 0;     // work-table rows, or entries deleted
  int64_t marked = 0;   // members marked in EXTRA1
  std::filesystem::path workTable;
  output::ReportRun report;
  bool ok() const { return end == End::Done; }
};

class HistoryEvaluation {
 public:
  HistoryEvaluation(LetterRunPlace& place, HistoryOptions options) : place_(place), o_(std::move(options)) {}

  // Every 50 entries; false cancels.
  void setProgress(std::function<bool(int64_t done, int64_t total)> p) { progress_ = std::move(p); }

  // "Drucken".
  HistoryResult report();
  // "Löschen".
  HistoryResult remove();

  // The work table of this clerk ("LIHISTMU.DBF").
  std::filesystem::path workTablePath() const;
  // Checks the condition on the first entry; the message of a fault ("" when it is sound).
  std::string checkCondition();

 private:
  Ui& ui();
  bool tick(int64_t done, int64_t total);

  LetterRunPlace& place_;
  HistoryOptions o_;
  std::function<bool(int64_t, int64_t)> progress_;
  bool stop_ = false;
};

}  // namespace zev::letters
