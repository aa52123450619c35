// Window ANEW_M11, "Zukünftige Adresse" (member dialog command 102): the
// member's scheduled address change (table ADRNEU, one per member), applied
// at the first start of the program on or after "Adresse gültig ab". It
// shows the member's row when one is scheduled, else a new one proposed
// from the member (FutureAddress); only with the right to change data can
// it be saved. "&Speichern" checks the right and the date, writes the row
// and closes the window. Button 1042 opens the postcode directory beside
// the town, 1041 the list of all scheduled changes at this member.
#pragma once

#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "data/SharedTable.h"
#include "framework/Dialog.h"
#include "members/FutureAddress.h"
#include "members/MemberSettings.h"

namespace zev::members {

class FutureAddressDialog : public fw::Dialog {
 public:
  enum Id {
    kName = 1020, kWirksam = 1031, kPers2 = 1026, kRsv = 1027, kStradr = 1033, kZuadr = 1034, kPlzadr = 1035,
    kOrtadr = 1036, kAlort = 1043, kTelfax = 1037, kTelpriv = 1038, kTeldi = 1039, kFaxnr = 1040, kHandynr = 1044,
    kEmail = 1045, kStaat = 1046, kBeruf = 1047, kKznadel = 1048, kSave = 1050, kTownPick = 1042, kScheduled = 1041,
  };

  FutureAddressDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr);
  ~FutureAddressDialog() override;

  std::function<void()> onClosed;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;
  void onDestroy() override;

  FutureAddressEntry entries();
  // True when the member already had a row (the dialog changes it).
  bool scheduled() const { return record_ != 0; }

 private:
  void show(const FutureAddressEntry& e);
  void lookupTown();
  void openScheduled();
  void save();

  app::MainWindow& zev_;
  std::string mitgnr_;
  MemberSettings settings_;
  data::SharedTable::Ptr adrneu_, plz_;
  uint32_t record_ = 0;
};

}  // namespace zev::members
