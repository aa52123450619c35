// Registers the dialogs of the dues and bank data with the main window's
// commands: 103 "Kontodaten Lastschrift" (DIALOG_13) for the current member,
// 511 "Kontodaten prüfen" (BLZ_PRUEFEN), 512 "BLZ exportieren - importieren"
// (BLZ_EXPORT_IMPORT), 302 "Mahnungen, Rechnungen" (MAHNUNG), 517
// "Beitragsanpassung, unterjährig" (UPDATE_BEITRAG), 904 "MT940 buchen"
// (MT940_BUCHEN).
#pragma once

#include <functional>

#include "output/ReportRunContext.h"

namespace zev::app {
class MainWindow;
}

namespace zev::payments {

// The dialogs that print pass their report runs' settings to `configure`
// (the tests point it at the report runtime they built).
using ReportSetup = std::function<void(output::ReportRunContext&)>;

void registerPaymentDialogs(app::MainWindow& app, ReportSetup configure = {});

}  // namespace zev::payments
