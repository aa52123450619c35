// "&Kontrollliste" of window MT940_BUCHEN: the protocol of the last booking
// run (MTKONTR, written by the booking) printed as "BAZKONTR.RRW" (control
// record 21) with the association and "MT940" as the procedure, on the
// printer the clerk chose ("leer" cancels).
#pragma once

#include <filesystem>
#include <string>

#include "base/Status.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"

namespace zev::payments {

class StatementProtocolPrint {
 public:
  static constexpr const char* kReport = "BAZKONTR.RRW";

  // Starts the report over the protocol table `mtkontr` (the full file
  // name). A failed start has been shown already and gives Cancelled.
  static Result<output::ReportRun> print(output::ReportRunContext& ctx, const std::filesystem::path& mtkontr,
                                         const std::string& association, const std::string& printer);
};

}  // namespace zev::payments
