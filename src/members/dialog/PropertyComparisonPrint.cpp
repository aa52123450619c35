#include "members/dialog/PropertyComparisonPrint.h"

#include "base/StringUtil.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"

namespace zev::members {

Result<output::ReportRun> PropertyComparisonPrint::print(const Request& r) {
  // The preview, on the printer the runtime asks for when UPD13 is "J".
  std::string code = "D", outFile, exportFile;
  std::string printer = output::choosePrinter(ctx_, false, code, exportFile, "");
  if (!trim(r.file).empty()) {
    auto target = output::resolveExportTarget(ctx_.platform(), ctx_.dataDir, std::string(trim(r.file)));
    if (!target) return target.status();
    auto eo = output::exportOutputOf(target->string());
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = target->string();
  }
  std::string condition(trim(r.condition));
  for (char& c : condition)
    if (c == '\r' || c == '\n') c = ' ';
  output::ReportRequest req;
  req.report = reportOf(r.kind);
  req.values = {{"RI_MASTER", data_.cWOHNUNG},
                {"RI_PRINTER", code},
                {"RI_WPTR", printer},
                {"RI_OUTFILE", outFile},
                {"VEREIN", r.association + (r.mandant.empty() ? " " : r.mandant)},
                {"DRU_P1", r.today.toGerman()},
                {"DRU_P2", r.showMember ? "J" : "N"},
                {"RI_MEMO", condition}};
  auto run = output::runReport(ctx_, req);
  if (run) return run;
  return Status(run.status().code(), "");
}

}  // namespace zev::members
