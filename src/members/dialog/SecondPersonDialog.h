// Window DIALOG_12, "Zweite Person zum Mitglied" (main menu command 102,
// slot 4): the second person of the member's household (table MIPERSON).
// Page 1000 "2. Person" holds the record, page 2000 "Übersicht" the list of
// all second persons; the search line 201/202 seeks by member number
// (order 1) or "Name, Vorname" (order 2). A new record belongs to the
// member shown and is proposed from it (name, street, postcode, the town
// from the postcode directory). Saving sets the member's PERS2, deleting
// clears it first (SecondPerson). Button 1085 opens the telephone data.
#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/MemberSettings.h"

namespace zev::members {

class SecondPersonDialog : public fw::TabDialog {
 public:
  enum Id {
    kSearch = 201, kOrder = 202,
    kPageData = 1000, kPageList = 2000, kList = 2001,
    kMitgnr = 1061, kStaat = 1089, kStaatText = 1107, kAnredkz = 1064, kAnredeText = 1050, kTitel = 1065,
    kVname2 = 1066, kName2 = 1067, kGebdat2 = 1068, kBeruf = 1090, kBerufText = 1108, kStrasse2 = 1069,
    kPlz2 = 1071, kOrt2 = 1072, kAlort2 = 1070, kZeitung2 = 1075, kNameForAdr = 1076, kTelefCaption = 1080,
    kTelef2 = 1081, kCmdTelefon = 1085, kAnredeExtra = 1078, kBemerk1 = 1073, kBemerk2 = 1074,
    kMemberName = 1011, kStamp = 1030, kStaatPick = 1088, kAnredePick = 1123, kBerufPick = 1099, kTownPick = 1122,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  SecondPersonDialog(fw::Application& app, std::string mitgnr);
  ~SecondPersonDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  fw::NetTableSource& source() { return *source_; }
  // Shows the second person of another member (or none).
  void followMember(const std::string& mitgnr);

 private:
  std::string field(const char* name) const;
  std::string codeText(const char* typ, int control);
  void proposeNew();
  void lookupTown();
  void openTelephone();
  void askSecondRespondent(const std::string& nr);
  void colourTelephone();

  app::MainWindow& zev_;
  std::string mitgnr_;
  MemberSettings settings_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr miperson_, plz_;
  std::string deletedMember_;
};

}  // namespace zev::members
