// Window DIALOG_17, "Vermieter": the landlord register of the tenants'
// variant (main-menu command 107). Page 1000 the landlord with address and
// administrator, page 2000 the list of all landlords, page 3000 the
// landlord's rental objects with the details of the selected one and the
// member who rents it, page 4000 the landlord's notes and the link of the
// current member with the landlord. The search line seeks a landlord number
// (order 1) or a name (order 2).
//
// The landlord record itself is kept by the framework's record commands;
// the rental objects have buttons of their own ("Neues Objekt", "Objekt
// speichern", "Objekt löschen"). The rules are LandlordRegister's.
#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/DbViewRegistry.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/LandlordRegister.h"
#include "members/MemberSettings.h"
#include "members/MemberTables.h"

namespace zev::members {

class LandlordDialog : public fw::TabDialog {
 public:
  enum Id {
    kSearch = 201, kOrder = 202,
    kPageLandlord = 1000, kPageList = 2000, kPageObjects = 3000, kPageNotes = 4000, kList = 2001,
    kNr = 1061, kAnredkz = 1064, kAnredeText = 1050, kAnredePick = 1123, kTitel = 1065, kVname = 1066,
    kName = 1067, kStrasse = 1069, kPlz = 1071, kOrt = 1072, kTelefon = 1074, kEmail = 1075, kVerwaltnr = 1076,
    kVerwalter = 1079, kVerwaltPick = 1125, kStamp = 1030, kAlort = 1073, kTownPick = 1122,
    kObjects = 3001, kObjektnr = 3051, kObjekt = 3066, kBaujahr = 3052, kAnzraum = 3053, kWohnqm = 3054,
    kAnzfm = 3055, kKinder = 3056, kMiete = 3057, kGmiete = 3058, kBkosten = 3059, kHkosten = 3060, kHart = 3061,
    kWcinnen = 3062, kMietvtrg = 3063, kWohngeld = 3064, kInvest = 3065, kObjMitgnr = 3067, kObjMember = 3031,
    kObjLandlord = 3026, kObjNew = 3100, kObjSave = 3101, kObjDelete = 3102,
    kNotiz = 4001, kNotizTitle = 4004, kLink = 4110,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  // Opens on the landlord of the member `mitgnr` (its VERMTRNR).
  LandlordDialog(fw::Application& app, std::string mitgnr);
  ~LandlordDialog() override;

  // The table views of landlords (type 26) and administrators (type 52)
  // with the standard types.
  static const fw::DbViewRegistry& views();

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void beforeScatter() override;
  void onDestroy() override;
  void onFocusChange(int fromId, int toId) override;

  // Shows the landlord of another member.
  void followMember(const std::string& mitgnr);
  fw::NetTableSource& landlords() { return *landlords_; }
  LandlordRegister& reg() { return *reg_; }

 private:
  std::string field(const char* name) const;
  std::string landlordOfMember(const std::string& mitgnr);
  std::string memberName(const std::string& mitgnr);
  void showObject(int64_t record);
  void clearObject();
  LandlordRegister::RentalObject objectEntries();
  void saveObject();
  void deleteObject();
  void linkMember();
  void openAdministrators();
  void proposeNumber();
  void post(int code);

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::unique_ptr<MemberTables> tables_;
  std::unique_ptr<LandlordRegister> reg_;
  std::unique_ptr<fw::NetTableSource> landlords_;
  data::SharedTable::Ptr plz_;
  MemberSettings settings_;
  std::string shownLandlord_;
  std::string deleting_;
};

}  // namespace zev::members
