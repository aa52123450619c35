// Window M17_VERWALTER (template DIALOG_VERWALTER), "Verwalter": one property
// administrator of the landlord register (VERWALTR). The administrators'
// view "Übersicht Verwalter" opens it to change ("E"), add ("N"), delete
// ("L") or show one administrator; it closes after that command and the
// view shows its rows again. Saving checks the number (LandlordRegister)
// and stamps GUELTIG, SACHB, ANREDE and ALORT.
#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/OneCommandDialog.h"
#include "members/LandlordRegister.h"
#include "members/MemberSettings.h"
#include "members/MemberTables.h"

namespace zev::fw {
class DbViewRegistry;
}

namespace zev::members {

class AdministratorDialog : public fw::OneCommandDialog {
 public:
  enum Id {
    kNr = 1010, kVerwalter = 1021, kAnredkz = 1022, kAnredeText = 1023, kTitel = 1024, kVname = 1025, kName = 1026,
    kStrasse = 1027, kPlz = 1028, kOrt = 1029, kTelefon = 1030, kEmail = 1031, kLandlord = 1043, kMember = 1044,
    kStamp = 1035, kAlort = 1036, kTownPick = 1122,
  };
  static constexpr int kView = 52;

  AdministratorDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record);
  ~AdministratorDialog() override;

  // The administrators' view (type 52) with this dialog as its maintenance.
  static void registerMaintenance(fw::DbViewRegistry& registry);

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

 private:
  std::string shown(const char* name) const;

  app::MainWindow& zev_;
  std::unique_ptr<MemberTables> tables_;
  std::unique_ptr<LandlordRegister> reg_;
  data::SharedTable::Ptr table_, plz_;
  std::unique_ptr<fw::NetTableSource> source_;
  MemberSettings settings_;
  std::string oldNr_;
};

}  // namespace zev::members
