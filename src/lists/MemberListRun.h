// One run of the "Listen" dialog: walks the members (or the second persons,
// or the notes), applies the list type's rules and the selection condition,
// counts, fills the work table and hands it to the report runtime, or writes
// the exchange file (e-mail addresses, registration-office inquiries with
// the fee booking, legal-protection registrations).
//
//   ListRunPlace place{session, ctx, facts, dataDir, workDir, "03"};
//   MemberListRun run(place, options);
//   run.setCondition(MemberListRun::expressionCondition);   // or the selection's
//   ListResult r = run.start();                             // or count()
//
// The person is told everything through the session's Ui in the program's
// words; the result says how the run ended.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Status.h"
#include "common/AppFacts.h"
#include "common/HistoryEntries.h"
#include "data/DataSession.h"
#include "data/SharedTable.h"
#include "lists/ListOptions.h"
#include "output/ExportTable.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "xbase/WorkArea.h"

namespace zev::lists {

// Where a run takes place: the workstation's tables and report runs.
struct ListRunPlace {
  data::DataSession& session;
  output::ReportRunContext& ctx;
  common::AppFacts facts;           // association, clerk, mandant codes, member-number picture
  std::filesystem::path dataDir;    // the tables (DPFAD)
  std::filesystem::path workDir;    // the work tables (the clerk's work folder)
  std::string cTabNr;               // the user's running number (work-table names)
  // Where the association asks for it: the password of the prompt
  // "Datenexport"; false stops.
  std::function<bool()> askExportPassword;
  // The idle routine, run every 50 records.
  std::function<void()> idle;
};

struct ListCounters {
  int64_t read = 0;     // records read (1163)
  int64_t checked = 0;  // members that passed the type's rules (PARAM2)
  int64_t found = 0;    // members the condition kept (1161)
};

struct ListResult {
  enum class End { Done, Cancelled, NothingFound, Stopped };
  End end = End::Stopped;
  ListCounters counters;
  std::filesystem::path workTable;
  std::filesystem::path exportFile;
  output::ReportRun report;
  size_t historyEntries = 0;  // HISTORIE entries written (3080)
  bool ok() const { return end == End::Done; }
};

// The condition of a run, compiled against the table the run walks.
struct ListCondition {
  std::function<Result<bool>()> test;  // on the current record, related tables positioned
  std::vector<std::string> aliases;    // the other tables it reads (upper case)
  std::shared_ptr<void> keep;          // what the test needs alive (released before the tables)
};
// The tables of a run as the condition sees them.
struct ListAreas {
  xbase::WorkArea* walked = nullptr;    // the table walked: MITGLIED, MIPERSON or MITGVERW
  xbase::WorkArea* mitglied = nullptr;  // positioned on the member
  xbase::WorkArea* rechtsch = nullptr;
  xbase::WorkArea* mitgbank = nullptr;
  xbase::WorkArea* miperson = nullptr;  // nullptr when it is the walked table
  // The tables of which the condition reads every row of the member
  // (JOURNAL, BERATUNG, RBRAKTE), with their member-number order.
  std::vector<std::pair<xbase::WorkArea*, std::string>> manyRows;
};
using ConditionFactory =
    std::function<Result<ListCondition>(const std::string& condition, const ListAreas& areas, data::DataSession&)>;

class MemberListRun {
 public:
  MemberListRun(ListRunPlace& place, ListOptions options);
  ~MemberListRun();
  MemberListRun(const MemberListRun&) = delete;
  MemberListRun& operator=(const MemberListRun&) = delete;

  // How the condition text is compiled (default: expressionCondition).
  void setConditionFactory(ConditionFactory f) { factory_ = std::move(f); }
  // Progress over all records: called every 50 records; false cancels.
  void setProgress(std::function<bool(int64_t done, int64_t total)> p) { progress_ = std::move(p); }
  // The counters as they stand (the dialog shows them while the run goes).
  void setCounterDisplay(std::function<void(const ListCounters&)> f) { display_ = std::move(f); }

  // "Zählen": counts only ("Keine Zählfunktion für diese Liste." for the
  // list per postcode).
  ListResult count();
  // "Start": the list or the export.
  ListResult start();

  // The work table's path for this user and type ("LISTMI03.DBF").
  std::filesystem::path workTablePath() const;

  // The condition in the expression language over the walked table and the
  // tables it names (ALIAS->FIELD); the evaluation error of a member is a
  // run error.
  static Result<ListCondition> expressionCondition(const std::string& condition, const ListAreas& areas,
                                                  data::DataSession& session);

 private:
  struct Tables;
  ListResult run(bool countOnly);
  Status openTables();
  void closeTables();
  Ui& ui();
  bool severalMandants() const;
  std::string memberMandant(const std::string& mitgnr) const;
  // The type's rules for the member the member table stands on; true: counted.
  Result<bool> passesRules();
  Result<bool> condition();
  Status positionRelated(const std::string& mitgnr, bool needBank, bool needPerson, bool needRsv);
  Status writeListRow(xbase::WorkArea& out, bool secondPersonOnly);
  Status writeSecondPersonRow(xbase::WorkArea& out);
  Status writeNotesRow(xbase::WorkArea& out);
  Status emaRows(const std::string& mitgnr);
  Status bookFee(const std::string& mitgnr);
  Status dmbRecord(const std::string& mitgnr);
  ListResult finish(ListResult r, bool countOnly);
  // The member was listed (booked: the registration-office fee was booked).
  void listed(const std::string& mitgnr, bool booked);
  bool historyWanted();
  void writeHistory(ListResult& r);
  ListResult printPlaces();
  ListResult report(ListResult r, const std::filesystem::path& master);
  std::string anrede(const std::string& code);
  bool tick(int64_t done, int64_t total);

  ListRunPlace& place_;
  ListOptions o_;
  const ListType& type_;
  ConditionFactory factory_;
  std::function<bool(int64_t, int64_t)> progress_;
  std::function<void(const ListCounters&)> display_;
  std::unique_ptr<Tables> t_;
  ListCondition cond_;
  ListCounters counters_;
  std::vector<struct EmaRow> emaRows_;
  std::vector<struct DmbRecord> dmb_;
  std::string mailing_;
  output::ExportTable mailTable_;  // the mailing list as a table (".DBF", ".XLS")
  std::string renameNote_;         // ".XLS" typed, the workbook ".xlsx" written
  std::unique_ptr<common::HistoryEntries> history_;
  bool stop_ = false;
  Date today_;
};

}  // namespace zev::lists
