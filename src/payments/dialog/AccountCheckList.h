// The list of the account check ("&Drucken" of BLZ_PRUEFEN): the result
// rows copied to LISTBLZ.DBF in the data folder with the order ILISTBLZ on
// the old bank code, and printed as "CHECKBLZ.RRW" (control record 77) with
// the member's name and bank record beside each row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Status.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

class AccountCheckList {
 public:
  static constexpr const char* kReport = "CHECKBLZ.RRW";
  static constexpr const char* kEmpty = "Keine alten BLZ gefunden";

  // The list table of the result rows (deleted rows left out), made anew
  // with its order; the number of rows. An empty result: kEmpty.
  static Result<uint64_t> writeListTable(output::ReportRunContext& ctx, xbase::WorkArea& result);
  static std::filesystem::path listTable(const output::ReportRunContext& ctx);

  // Writes the list table and starts the report on `printer` ("?" lets the
  // runtime ask when the association says so). `association`: VEREIN.
  // A failed start has been shown already and gives Cancelled.
  static Result<output::ReportRun> print(output::ReportRunContext& ctx, xbase::WorkArea& result,
                                         const std::string& association, const std::string& printer);
};

}  // namespace zev::payments
