// Registers the dialogs of the dues and bank data with the main window's
// commands: 103 "Kontodaten Lastschrift" (DIALOG_13) for the current member,
// 511 "Kontodaten prüfen" (BLZ_PRUEFEN), 512 "BLZ exportieren - importieren"
// (BLZ_EXPORT_IMPORT), 517 "Beitragsanpassung, unterjährig"
// (UPDATE_BEITRAG), 904 "MT940 buchen" (MT940_BUCHEN).
#pragma once

namespace zev::app {
class MainWindow;
}

namespace zev::payments {

void registerPaymentDialogs(app::MainWindow& app);

}  // namespace zev::payments
