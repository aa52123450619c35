// Window BLZ_EXPORT_IMPORT (template BLZ_EXP_IMP), "Export - Import von
// Bankleitzahlen", menu 512: the bank records chosen by a condition over
// MITGBANK (104 "Exportbedingung") go out as the fixed-width file of an
// external IBAN conversion (107 "Dateiname"); the converted file comes back
// and its new IBAN, BIC and bank code are written into the bank records,
// each under its lock. 121 counts the records.
#pragma once

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "payments/IbanConversion.h"

namespace zev::payments {

class IbanConversionDialog : public fw::Dialog {
 public:
  enum Id { kCondition = 104, kFile = 107, kChoose = 1100, kCount = 121, kImport = 120, kExport = 130, kClose = 2 };

  explicit IbanConversionDialog(fw::Application& app);

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;

  const IbanImportResult& lastImport() const { return import_; }

 private:
  void exportFile();
  void importFile();

  app::MainWindow& zev_;
  IbanImportResult import_;
};

}  // namespace zev::payments
