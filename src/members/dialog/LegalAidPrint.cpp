#include "members/dialog/LegalAidPrint.h"

#include "base/StringUtil.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"

namespace zev::members {

Result<output::ReportRun> LegalAidPrint::print(const Request& r) {
  std::string code = "D", outFile, exportFile;
  std::string printer = output::choosePrinter(ctx_, false, code, exportFile, r.printer);
  if (!trim(r.file).empty()) {
    auto target = output::resolveExportTarget(ctx_.platform(), ctx_.dataDir, std::string(trim(r.file)));
    if (!target) return target.status();
    auto eo = output::exportOutputOf(target->string());
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = target->string();
  }
  output::ReportRequest req;
  req.report = reportOf(r.kind);
  req.values = {{"RI_MASTER", data_.cBEIHILFE},
                {"RI_MINDEX", "BEIHILFE.CDX,,IMIBEIHI"},
                {"RI_PRINTER", code},
                {"RI_WPTR", printer},
                {"RI_OUTFILE", outFile},
                {"VEREIN", r.association + (r.mandant.empty() ? " " : r.mandant)}};
  if (r.kind == Kind::Member) {
    // The member's proceedings: the key range of the member number.
    const std::string key = padRight(std::string(trim(r.mitgnr)), 12);
    req.values.push_back({"RI_SCOPE", "O"});
    req.values.push_back({"RI_LOSCOPE", key});
    req.values.push_back({"RI_HISCOPE", key});
  }
  auto run = output::runReport(ctx_, req);
  if (run) return run;
  return Status(run.status().code(), "");
}

}  // namespace zev::members
