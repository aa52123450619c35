#include "payments/dialog/StatementProtocolPrint.h"

#include "output/OutputChoice.h"

namespace zev::payments {

Result<output::ReportRun> StatementProtocolPrint::print(output::ReportRunContext& ctx,
                                                        const std::filesystem::path& mtkontr,
                                                        const std::string& association, const std::string& printer) {
  std::string code, exportFile;
  const std::string chosen = output::choosePrinter(ctx, false, code, exportFile, printer);
  if (chosen == "leer") return Status::cancelled({});
  output::ReportRequest req;
  req.report = kReport;
  req.values = {{"RI_MASTER", mtkontr.string()},
                {"RI_PRINTER", "D"},
                {"VEREIN", association},
                {"DRU_P1", "MT940"},
                {"RI_WPTR", chosen}};
  auto run = output::runReport(ctx, req);
  // The runtime's failures have been shown to the clerk already.
  if (!run) return Status::cancelled({});
  return run;
}

}  // namespace zev::payments
