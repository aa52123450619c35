// Window DIALOG_EIGENTUM (template DIALOG_17E), "Eigentumsobjekte für
// Mitgl.Nr.: <number>": the owned properties of the current member in the
// landlords' variant (main-menu command 107). The list 1100 shows the
// member's properties; page 1000 "Lage" the property's kind, location and
// address with the map search, page 2000 "Mietspiegel" the rent-index data
// and equipment, page 3000 "Vergleichswohnung" the condition of the
// comparison run that fills the work table WOHNUNG.
//
// The property record is kept by the framework's record commands, the rules
// are PropertyRegister's; an association that counts houses and flats is
// led through the new properties of a member (PropertyFollowUp).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/MemberSettings.h"
#include "members/MemberTables.h"
#include "members/PropertyFollowUp.h"
#include "members/PropertyRegister.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"

namespace zev::members {

class PropertyDialog : public fw::TabDialog {
 public:
  enum Id {
    kList = 1100, kPageLocation = 1000, kPageRent = 2000, kPageCompare = 3000,
    // page 1000
    kObjekt = 1061, kObjektText = 1002, kObjektPick = 1123, kLage = 1070, kLageText = 1007, kLagePick = 1125,
    kStrasse = 1062, kLand = 1068, kPlz = 1063, kOrt = 1064, kAppartnr = 1069, kAufnahmed = 1071,
    kBemerkung1 = 1065, kBemerkung2 = 1066, kBemerkung3 = 1067, kAlort = 1080, kMitgnr = 1081, kStamp = 1030, kMap = 130, kTownPick = 1124,
    // page 2000
    kHaustyp = 2051, kHaustypText = 2052, kHaustypPick = 2095, kZimmerzahl = 2053, kStockwerk = 2054,
    kWflaeche = 2056, kGmiete = 2057, kMieteProQm = 2089, kBaujahr = 2058, kTotalneu = 2059, kTeilneu = 2060,
    kMvtrgtyp = 2061, kMvtrgdatum = 2062, kDmieteplus = 2063, kMietevon = 2064, kMieteauf = 2065,
    kStafflplus = 2066, kStaffljahr = 2067, kUmlagebkst = 2068, kMietegar = 2069, kMietestpl = 2070,
    kHzgform = 2087, kMietetg = 2088, kXfach = 2097, kFirstEquipment = 2100,
    // page 3000
    kCondition = 3003, kConditionName = 3161, kFields = 3001, kShowMember = 3165, kFlats = 3162,
    kTest = 3150, kSaveCondition = 3151, kStoredPick = 3004, kCompareObjects = 3155, kCompareFlats = 3156, kClose = 3006,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };
  // The equipment check boxes, in the order of their ids from kFirstEquipment.
  static const std::vector<std::pair<const char*, const char*>>& equipment();

  // Opens on the properties of the member `mitgnr`.
  PropertyDialog(fw::Application& app, std::string mitgnr);
  ~PropertyDialog() override;

  // The member dialog hands over the count of new objects of a member
  // (association counting houses and flats): new properties are begun
  // until the member has them all.
  void followUp(int count);
  // Shows the properties of another member.
  void followMember(const std::string& mitgnr);
  PropertyRegister& reg() { return *reg_; }
  // The report runs: how their context is set up (tests), a PDF file
  // instead of the preview (tests), and the last run started.
  std::function<void(output::ReportRunContext&)> reportSetup;
  std::string printFile;
  output::ReportRun lastRun;
  const std::string& member() const { return mitgnr_; }

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;
  void onActivate(bool active) override;

 private:
  std::string shown(const char* name) const;
  void scopeToMember();
  void post(int code);
  void openLookup(int codeId, const char* typ, int textId);
  void insertField(int64_t record);
  void runComparison(int button);
  void saveCondition();
  void openStoredConditions();

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::unique_ptr<MemberTables> tables_;
  std::unique_ptr<PropertyRegister> reg_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr plz_;
  MemberSettings settings_;
  PropertyFollowUp followUp_;
  bool deleting_ = false;
  bool savingNew_ = false;
};

}  // namespace zev::members
