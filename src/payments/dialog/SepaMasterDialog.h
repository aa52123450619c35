// Window SEPA_STAMM (template DIALOG_SEPA_LS), "Stammdaten SEPA Lastschrift":
// the association's SEPA master rows (ZEVSEPA), one per collection account
// and mandant: creditor identifier, account, mandate sequence, running
// number of SEPA files. Page 1000 holds the row, 2000 the list of rows, 3000
// the mandates that have lapsed (36 months without a debit) or lapse soon.
// "Mandate erzeugen" (110) gives every bank record of the account the
// mandate sequence, asks before it touches mandates already debited, and
// keeps old bank data for each changed reference.
#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "payments/MandateGeneration.h"

namespace zev::payments {

class SepaMasterDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageList = 2000, kPageLapse = 3000, kList = 2001,
    kNrInkasso = 131, kExtraKtoLs = 150, kOrtInkasso = 132, kGlid = 133, kNewGlid = 138, kIban = 134, kBic = 135,
    kBankName = 136, kZusatz = 144, kLfdSepa = 137, kFileVersion = 139, kStamp = 1030,
    kGenerate = 110, kProgress = 102, kLapseList = 3001, kLapseMonths = 3002, kLapseRun = 3003,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  explicit SepaMasterDialog(fw::Application& app, std::string mandant = {});
  ~SepaMasterDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onFocusChange(int fromId, int toId) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  fw::NetTableSource& sepa() { return *sepa_; }
  const MandateGenerationResult& lastGeneration() const { return generated_; }
  // Fills page 3000 with the mandates lapsed or lapsing within the months of 3002.
  void listLapsedMandates();

 private:
  std::string field(const char* name) const;
  bool passwordGiven();
  bool checkBeforeSave();
  void generateMandates();
  void ibanEntered();
  void proposeNew();

  app::MainWindow& zev_;
  std::string mandant_;
  std::unique_ptr<fw::NetTableSource> sepa_;
  data::SharedTable::Ptr table_, zevblz_;
  bool password_ = false;
  MandateGenerationResult generated_;
};

}  // namespace zev::payments
