// The lists of window LASTSCHRIFT through the report runtime: the bank
// list of a slot (LS_BANKL.RRW, "&Bankliste") and the returned debits of
// the mandant (LS_NONZL.RRW, "&Liste" on page "Nichtzahler"). Each fills
// its work table in the clerk's work folder and starts the report: the
// preview on the chosen printer, or a PDF or export file when the clerk
// named one; the bank list also goes to the archive printer when asked.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/Status.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "payments/debit/BankList.h"
#include "payments/debit/DebitTables.h"

namespace zev::payments {

struct DebitListRequest {
  std::string association;  // ZEVNR, "12"
  std::string mandant;      // "" with one mandant
  std::string mandantName;  // for "Keine Lastschriften im Fach A für >...<"
  std::string slot;
  debit::BankListOrder order = debit::BankListOrder::ByName;
  bool alphabetical = false;     // the returned debits
  std::string printer;           // 1050
  std::string file;              // a PDF or export file instead of the preview ("" none)
  bool archive = false;          // 1145
  std::string archivePrinter;
  int quarter = 0, year = 0;     // PARAM2 of the archive copy
  std::string sepaRow = "01";    // "03" for the comfort-letter premiums
  std::function<bool()> stop;    // "Ab&brechen"
};

class DebitListPrinting {
 public:
  DebitListPrinting(output::ReportRunContext& ctx, debit::DebitTables& tables) : ctx_(ctx), t_(tables) {}

  // The bank list. The run started, or why not: the message for the
  // person, or "" when the report runtime's failure was shown already.
  Result<output::ReportRun> bankList(const DebitListRequest& r);
  Result<output::ReportRun> returnedList(const DebitListRequest& r);

  std::filesystem::path bankListTable() const;
  std::filesystem::path returnedListTable() const;

 private:
  // RI_PRINTER, RI_WPTR and RI_OUTFILE for the printer or file chosen.
  Result<output::FieldValues> outputValues(const DebitListRequest& r);

  output::ReportRunContext& ctx_;
  debit::DebitTables& t_;
};

}  // namespace zev::payments
