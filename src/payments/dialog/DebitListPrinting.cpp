#include "payments/dialog/DebitListPrinting.h"

#include "base/StringUtil.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"
#include "payments/debit/ReturnedDebitList.h"

namespace zev::payments {

namespace fs = std::filesystem;

namespace {

// The runtime's failures were shown to the person by runReport.
Result<output::ReportRun> started(Result<output::ReportRun> run) {
  if (run) return run;
  return Status(run.status().code(), "");
}

}  // namespace

fs::path DebitListPrinting::bankListTable() const { return ctx_.jobDir() / ("BANKLI" + ctx_.cSb + ".DBF"); }
fs::path DebitListPrinting::returnedListTable() const { return ctx_.jobDir() / ("NONZL" + ctx_.cSb + ".DBF"); }

Result<output::FieldValues> DebitListPrinting::outputValues(const DebitListRequest& r) {
  std::string code = "D", outFile;
  std::string exportFile;
  std::string printer = output::choosePrinter(ctx_, false, code, exportFile, r.printer);
  if (!trim(r.file).empty()) {
    auto target = output::resolveExportTarget(ctx_.platform(), ctx_.dataDir, std::string(trim(r.file)));
    if (!target) return target.status();
    auto eo = output::exportOutputOf(target->string());
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = target->string();
  }
  return output::FieldValues{{"RI_PRINTER", code}, {"RI_WPTR", printer}, {"RI_OUTFILE", outFile}};
}

Result<output::ReportRun> DebitListPrinting::bankList(const DebitListRequest& r) {
  if (trim(r.slot).empty()) return Status::invalid("Bitte Lastschriftenfach eingeben !");
  ZEV_ASSIGN_OR_RETURN(auto lines, debit::BankList::lines(t_, r.mandant, r.slot, r.order, r.stop));
  if (lines.empty())
    return Status::notFound("Keine Lastschriften im Fach " + r.slot + "\r\nfür >" + r.mandantName + "<");
  const std::string mdt = r.mandant.empty() ? " " : r.mandant;
  ZEV_RETURN_IF_ERROR(debit::BankList::write(ctx_.session, bankListTable(), lines, r.association + mdt, ctx_.idle));
  ZEV_ASSIGN_OR_RETURN(output::FieldValues out, outputValues(r));
  output::ReportRequest req;
  req.report = "LS_BANKL.RRW";
  req.values = {{"RI_MASTER", bankListTable().string()}, {"RI_MINDEX", ""}, {"PARAM1", r.slot},
                {"PARAM2", ""}, {"VEREIN", r.sepaRow + mdt}};
  req.values.insert(req.values.end(), out.begin(), out.end());
  req.archive = r.archive;
  req.archivePrinter = r.archivePrinter;
  req.belegart = "Bankliste";
  return started(output::runReport(ctx_, req));
}

Result<output::ReportRun> DebitListPrinting::returnedList(const DebitListRequest& r) {
  ZEV_ASSIGN_OR_RETURN(auto lines, debit::ReturnedDebitList::lines(t_, r.mandant, r.alphabetical));
  if (lines.empty()) return Status::notFound("Keine Mitglieder für Rücklastschriften erfasst !");
  ZEV_RETURN_IF_ERROR(debit::ReturnedDebitList::write(ctx_.session, returnedListTable(), lines, ctx_.idle));
  ZEV_ASSIGN_OR_RETURN(output::FieldValues out, outputValues(r));
  output::ReportRequest req;
  req.report = "LS_NONZL.RRW";
  req.values = {{"RI_MASTER", returnedListTable().string()}, {"RI_MINDEX", ""},
                {"VEREIN", r.association + (r.mandant.empty() ? " " : r.mandant)},
                {"DRU_P1", r.alphabetical ? "J" : "N"}};
  req.values.insert(req.values.end(), out.begin(), out.end());
  return started(output::runReport(ctx_, req));
}

}  // namespace zev::payments
