// The output choice of the print dialogs: which output code and printer a
// run gets (WHICHPRINTER), the printer remembered per user (MERKEDRUNAME,
// TABELLE rows of type "DRUC"), the titles of a family of reports for a
// layout list (GETREPORTNAMES), and the association flags they read.
#pragma once

#include <string>
#include <vector>

#include "output/ReportRunContext.h"

namespace zev::output {

// The result of WHICHPRINTER that tells the caller to stop without a run.
inline constexpr const char* kNoRun = "leer";
// The printer name that stands for the PDF output in control records.
inline constexpr const char* kPdfPrinter = "R&R PDF Export";

// WHICHPRINTER: with the export box ticked the export file comes from the
// TABELLE row "EXPO" + "EP" (UPD08 "3...") or "EXPO" + clerk code (UPD09
// "J"); a missing row gives the notice "Angabe der Exportdatei fehlt !" and
// the result "leer". Not ticked: preview ("D") on the chosen printer, or
// "?" (the runtime asks) when UPD13 is "J". Returns the printer of the run.
std::string choosePrinter(ReportRunContext& ctx, bool lExport, std::string& cOutput, std::string& cExportFile,
                         const std::string& cPrinter);

// The output code and printer for an export file chosen in a dialog: a name
// ending in "PDF" is printed as PDF (code blank, the PDF printer), any
// other file is exported (code "A").
struct ExportOutput {
  std::string cOutput;
  std::string cPrinter;
};
// Routine EXPORTOUTPUT.
ExportOutput exportOutputOf(const std::string& cExportFile);

// MERKEDRUNAME: the printer last chosen by this user in TABELLE ("DRUC" +
// cTabNr): updated under a record lock (a locked row gives the notice
// "Tabellen-Datensatz bereits gesperrt. " and nothing is written), or
// appended with the clerk and today's date. True when written.
bool rememberPrinter(ReportRunContext& ctx, const std::string& cPrinter);
// The printer remembered for this user ("" when none).
// Routine GEMERKTERDRUCKER.
std::string rememberedPrinter(ReportRunContext& ctx);

// GETREPORTNAMES: the titles of the rows of RRWRUNIN whose trimmed report
// name ends in the last 9 characters of cReport (e.g. "_AUSW.RRW"), in
// record order; empty when the table cannot be opened.
std::vector<std::string> reportNames(ReportRunContext& ctx, const std::string& cReport);

// The flags UPD08, UPD09, UPD13, UPD16 of the association record ZEVSTAM1.
// Routine READOUTPUTFLAGS.
OutputFlags readOutputFlags(ReportRunContext& ctx);

}  // namespace zev::output
