// Window TELEKOM_M11: the telephone data of a member (template DIALOG_TELE,
// "Telekommunikation u.a.") or of the second person (DIALOG_TELE2P,
// "Telekommunikation"). It opens in edit mode with the record's numbers and
// disables its opener; OK locks the record and saves (TelephoneData), Cancel
// discards. `onSaved` tells the opener to show TELEF (member) or the
// second person's telephone caption again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "members/TelephoneData.h"

namespace zev::members {

class TelephoneDialog : public fw::Dialog {
 public:
  enum Id {
    kName = 1010, kLandPick = 1100, kPrivat = 1051, kDienst = 1052, kFax = 1053, kMobil = 1054, kFarbeOrEmail = 1055, kLand = 1056,
    kNews = 1057, kZeitung = 1058, kDokument = 1059, kTake1 = 1061, kTake2 = 1062, kTake3 = 1063, kTake4 = 1064,
    kFarbePick = 1060,
  };

  // area: MITGLIED or MIPERSON; record: the record whose data are edited.
  TelephoneDialog(fw::Application& app, fw::Dialog* opener, xbase::WorkArea& area, uint32_t record,
                  bool secondPerson, std::string name);

  std::function<void()> onSaved;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

  // The entries as the dialog holds them.
  TelephoneEntry entries();

 private:
  void save();

  app::MainWindow& zev_;
  xbase::WorkArea& area_;
  uint32_t record_;
  bool second_;
  std::string name_;
};

}  // namespace zev::members
