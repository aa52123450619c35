// Window VEREINSSTAMM (template DIALOG_19), "Verein": the association's row
// of ZEVSTAM2 for the chosen mandant (name, address, newspaper, dunning
// court) and the installation's settings of ZEVSTAM1 (option flags, debtor
// class, resubmission condition, federal state, start of dues). Counts the
// members for the statistics and opens the association's SEPA creditor
// data and bank accounts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/AssociationMemberCount.h"

namespace zev::members {

class AssociationDataDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageOptions1 = 2000, kPageOptions2 = 3000, kMandant = 112,
    // Page "Vereinsdaten"
    kZevnr = 1061, kMdt = 1077, kZevnam = 1062, kZevgst = 1063, kDmbvnr = 1022, kStrasse = 1064, kPlz = 1065,
    kOrt = 1066, kTelef = 1067, kTefax = 1076, kZname = 1068, kPostvkz = 1069, kZjebund = 1070, kKennzif = 1071,
    kMb4verein = 1072, kBelegnra = 1091, kAmtplz = 1073, kAmtort = 1074, kAmtpostf = 1075, kStnr = 1079,
    kKennzifpv = 1086, kVorsitz = 1080, kHeftnr = 1093, kDiskmbname = 1078, kProzpkt = 1085,
    kShowCounts = 1105, kCount = 1101, kStopCount = 1102, kSepa = 1110, kProgress = 1103, kCounts = 1104,
    // Page "Festlegungen - 1 "
    kAccounts = 2033, kRights = 2035,
    // Page "Festlegungen - 2"
    kWzeitseek = 3015, kCode1 = 3018, kUpd09 = 3063, kBklkurzm = 3068, kBklschuldn = 3051, kTxtschuldn = 3055,
    kCondwvorlg = 3056, kUpd13 = 3065, kState = 3070, kDuesStart = 3005, kUpd10 = 3033, kUpd11 = 3032,
    kUpd12 = 3031,
    kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84,
  };

  explicit AssociationDataDialog(fw::Application& app);
  ~AssociationDataDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void onDestroy() override;

  // The mandant shown ("" without mandants).
  const std::string& mandant() const { return mandant_; }
  // The counts of the last "Mitglieder zählen".
  const MemberCounts& lastCounts() const { return counts_; }

 private:
  struct Section {
    uint32_t record;
    std::string mandant, name;
  };
  std::string settingText(const char* field) const;
  void chooseMandant(int index);
  void countMembers();
  void showCounts();
  void keepChoice(int id);
  bool saveSettings();
  Date yearStart() const;

  app::MainWindow& zev_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr zev2_, zev1_;
  std::vector<Section> sections_;
  std::string mandant_;
  MemberCounts counts_;
  bool counting_ = false, stop_ = false;
  int shownState_ = -1, shownDuesStart_ = -1;
};

}  // namespace zev::members
