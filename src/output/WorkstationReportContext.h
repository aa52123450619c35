// The report-run settings of an output dialog on this workstation: the data
// and work folders, the report runtime found beside the program, the clerk,
// the user's running number, server mode, the idle routine and the
// association's output flags. `configure` may adjust them (tests: the
// runtime) before the flags are read.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/AppData.h"
#include "output/ReportRunContext.h"

namespace zev::output {

std::unique_ptr<ReportRunContext> workstationReportContext(data::AppData& data, const std::string& userNumber,
                                                           std::function<void()> idle,
                                                           const std::function<void(ReportRunContext&)>& configure);

}  // namespace zev::output
