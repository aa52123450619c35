// Starting the report runtime: the control record of a report in RRWRUNIN
// (one row per report, found by its name), the start of zevreport with the
// control table and the record number, the batch table RRWRALL, the
// runtime's answer, the archive copy, and the closing of a preview of the
// same report that is still open.
//
//   ReportRunContext ctx(session);  // folders, runtime, clerk, flags
//   ReportRequest r;
//   r.report = "MITGLIST.RRW";
//   r.values = {{"RI_MASTER", workTable.string()}, {"RI_PRINTER", "D"}, {"VEREIN", "011"}};
//   auto run = runReport(ctx, r);   // messages to the person on failure
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/Status.h"
#include "output/ControlRecord.h"
#include "output/ReportRunContext.h"
#include "xbase/FieldValue.h"

namespace zev::output {

using FieldValues = std::vector<std::pair<std::string, xbase::FieldValue>>;

// The control table of the reports, in the data directory.
std::filesystem::path runInTable(const ReportRunContext& ctx);

// Where the report runtime program was looked for and what was found.
struct ReportProgram {
  std::filesystem::path program;             // the first that exists; else the first tried
  std::vector<std::filesystem::path> tried;  // every place looked at, in order
};

// The report runtime program zevreport of a program in `programDir`:
// beside it (an installation's one bin folder), in the build tree's sibling
// folder (apps/zev4win/ -> apps/zevreport/), then in each folder of $PATH.
// $ZEV_REPORT_PROGRAM wins when set.
ReportProgram findReportRuntime(Platform& platform, const std::filesystem::path& programDir);

// A text longer than its field of the control table (a long path): the
// field keeps what fits for those who read it, and the runtime gets the
// whole text on its command line ("/V<field>=<text>").
using LongValues = std::vector<std::pair<std::string, std::string>>;

struct RunInRecord {
  uint32_t nRecord = 0;  // record number in RRWRUNIN
  std::string cTitle;    // RI_WTITLE, trimmed
  LongValues longValues;  // the texts written that did not fit their fields
};

// SETRRWRUNIN: locks the row whose trimmed RI_REPORT is the report's name,
// writes the values by field name (an unknown field, or a value the field
// refuses, is passed over), commits and unlocks. A report without a row:
// "Der Report <r> ist in der Datenbank RRWRUNIN.DBF nicht vorhanden!"; a
// locked row: the standard lock notice "RRWRUNIN-Datensatz bereits
// gesperrt. ". Both are shown and returned.
Result<RunInRecord> setRunInRecord(ReportRunContext& ctx, const std::string& cReport, const FieldValues& values);
// The row of a report without changing it.
// Routine FINDRRWRUNIN.
Result<RunInRecord> findRunInRecord(ReportRunContext& ctx, const std::string& cReport);

// RUNRRW: starts the runtime on a record of RRWRUNIN ("<dir>RRWRUNIN.DBF
// <n> /R<dir>") without waiting; the process id. A start that fails shows
// "RRWRUN.EXE kann nicht gestartet werden !".
// The runtime's command line for a record of a control table; the texts
// that did not fit the record follow as "/V<field>=<text>".
std::vector<std::string> runtimeArguments(const ReportRunContext& ctx, const std::filesystem::path& controlTable,
                                          uint32_t nRecord, const LongValues& longValues = {});
Result<int> startReportRuntime(ReportRunContext& ctx, uint32_t nRecord, const LongValues& longValues = {});
// The same on another control table (archive copies).
Result<int> startReportRuntime(ReportRunContext& ctx, const std::filesystem::path& controlTable, uint32_t nRecord,
                               const LongValues& longValues = {});

// The batch table RRWRALL in the clerk's job folder, created anew.
std::filesystem::path batchTable(const ReportRunContext& ctx);
// Routine CREATERRWRALL.
Status createBatchTable(ReportRunContext& ctx, const std::vector<ControlRecord>& jobs);
// RUNMORERRW: starts the runtime on every job of the batch table
// ("<table> /R<dir>") without waiting; the process id.
Result<int> startBatchRun(ReportRunContext& ctx);

// CHECKREPORTWINDOW: asks every open preview with that title to close and
// waits up to 10 seconds (running the idle routine) until they are gone.
// True when no such window is left.
bool closeReportWindows(ReportRunContext& ctx, const std::string& cTitle);

// The archive copy: the report's control record copied to RUNIN<nnn>.DBF in
// the job folder with output "P" on the archive printer, no output file,
// BELEGART "@BELEGART <document type> @E" (and DRUCKDATUM when given), run
// as record 1. The process id.
// Routine ARCHIVECOPY.
Result<int> archiveCopy(ReportRunContext& ctx, uint32_t nRecord, const std::string& cArchivePrinter,
                        const std::string& cBelegart, const std::string& cDruckdatum = {},
                        const LongValues& longValues = {});

// The runtime's answer to the run of process `pid`, waited for as in server
// mode: up to 3 rounds of 1 second; a message is shown as "Der
// Reportgenerator meldet:" + text + "Wiederholen?" and Yes starts the run
// again (through `restart`). True when the run answered success or did not
// answer in time; false when it failed and the person gave up.
// Routine WAITRUNANSWER.
bool awaitRunAnswer(ReportRunContext& ctx, int pid, const std::function<Result<int>()>& restart);

struct ReportRequest {
  std::string report;  // "MITGLIST.RRW"
  FieldValues values;  // written into the report's control record
  bool archive = false;  // the dialog's "Archivieren" is ticked
  std::string archivePrinter;
  std::string belegart;    // document type of the archive copy; "" = the report's title
  std::string druckdatum;  // "@DRU <date> @E" for the archive copy, or ""
};

struct ReportRun {
  bool started = false;
  int pid = 0;
  int archivePid = 0;
  std::string title;
};

// A whole run: an old preview of the report is closed ("Alter Ausdruck
// <title> noch nicht beendet." when it stays), the control record is
// written (RI_DISPERR true in file-share mode, false in server mode, where
// the answer is awaited), the runtime started, and the archive copy made
// when the association archives (UPD16 "J") and the request asks for it.
// Routine RUNREPORT.
Result<ReportRun> runReport(ReportRunContext& ctx, const ReportRequest& request);

}  // namespace zev::output
