// Registers the dialogs of the dues and bank data with the main window's
// commands: 103 "Kontodaten Lastschrift" (DIALOG_13) for the current member,
// 511 "Kontodaten prüfen" (BLZ_PRUEFEN), 512 "BLZ exportieren - importieren"
// (BLZ_EXPORT_IMPORT), 517 "Beitragsanpassung, unterjährig"
// (UPDATE_BEITRAG).
// `configure` adjusts the report-run settings of the lists of
// "Lastschriften" (tests: the report runtime).
#pragma once

#include <functional>

namespace zev::app {
class MainWindow;
}
namespace zev::output {
struct ReportRunContext;
}

namespace zev::payments {

void registerPaymentDialogs(app::MainWindow& app,
                            std::function<void(output::ReportRunContext&)> configure = {});

}  // namespace zev::payments
