// Window DIALOG_14, "Rechtsschutz": the legal-protection insurance of the
// member shown in the member dialog (main-menu command 104). Page 1000 the
// record (start, premium start, end, premium class, previous insurer,
// insured address, the open premiums of the five accounting years), page
// 2000 the list of all insurances; the search line 201 seeks a member
// number.
//
// A new insurance takes the member's admission date and address; saving it
// checks the entries, computes the premiums over the accounting years
// (PremiumComputation) and debits them as one journal row "RS-Prämie". A
// changed end offers the credit of the months not used. Deleting asks
// whether the member's insurance rows of the journal go as well. The
// bookings are InsuranceBooking's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/MainWindow.h"
#include "app/ShellWindowInfo.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/MemberTables.h"
#include "members/PremiumComputation.h"

namespace zev::members {

class InsuranceDialog : public fw::TabDialog, public app::ShellWindowInfo {
 public:
  enum Id {
    kSearch = 201, kPageData = 1000, kPageList = 2000, kList = 2001,
    kMitgnr = 1061, kEintr = 1062, kPrmgab = 1063, kEnder = 1064, kPkl = 1065, kPklPick = 1068, kNextPkl = 1072,
    kRhythm = 1073, kVorvdat = 1066, kVorvname = 1067, kStrasse = 1069, kPlz = 1070, kOrt = 1071,
    kClassChange = 104, kOprmNext = 1050, kOprm1 = 1051, kOprm2 = 1052, kOprm3 = 1053, kOprm4 = 1054, kName = 1011, kStamp = 1030,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  // For the member `mitgnr` (the member dialog's current member).
  InsuranceDialog(fw::Application& app, std::string mitgnr);
  ~InsuranceDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  // Shows the insurance of another member (the member dialog moved on).
  void followMember(const std::string& mitgnr);
  fw::NetTableSource& insurance() { return *insurance_; }

  // ShellWindowInfo: an insurance stands under the list (F3 and the context
  // menu act on it).
  bool recordUnderList() const override { return nRecord > 0 && insurance_ && area() && !area()->eof(); }
  bool noCurrentRecord() const override { return !recordUnderList(); }

 private:
  xbase::WorkArea* area() const { return insurance_->area(); }
  std::string field(const char* name) const;
  Date dateOf(int id);
  std::string memberName(const std::string& mitgnr);
  void proposeNew();
  void proposePremiumStart();
  // Check_RS_Daten and the premiums of a new insurance; false keeps the edit.
  bool checkBeforeSave();
  bool refuse(int control, const std::string& text);
  void openClassLookup();
  // Button 1068 with class "X": the free amount (X_PKLASSE) in the dialog's
  // mode; `forSave` goes on with the save of a new insurance once it is given.
  void openFreeAmount(bool forSave);
  void freeAmountGiven(Money amount, bool forSave);
  bool isFreeAmountClass();
  // Command 104: the premium class changed (BEITRAGSKLASSE in mode "P").
  void openClassChange();
  void post(int code);

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::unique_ptr<MemberTables> tables_;
  std::unique_ptr<fw::NetTableSource> insurance_;
  data::SharedTable::Ptr journal_, beitrag_;
  // State of a save: the premiums of a new insurance, the credit of an end.
  std::optional<PremiumComputation::NewInsurance> premiums_;
  Money credit_;
  // The yearly amount of a new class-"X" insurance, and its open window.
  std::optional<Money> freeAmount_;
  fw::HWND freeDlg_ = fw::kNoWindow;
  bool saving_ = false, isNew_ = false;
  Date storedPrmgab_, storedEnd_;
  std::string deleting_;
  bool deleteJournal_ = false;
};

}  // namespace zev::members
