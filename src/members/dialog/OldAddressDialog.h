// Window AOLD_M11, "Alte Adressen" (member dialog command 103): an address
// the member gave up, with the date of the change and the reason ("UZGR").
// It opens with the member's current address and today, in edit mode with
// the right to change data (else "&Speichern" is disabled). The list 1219
// shows the member's old addresses; choosing one puts it into the fields
// and saving changes that row. "Eintrag löschen" removes the chosen row;
// when none is left the member's LEINZA is cleared. Saving writes the row
// and the member's LEINZA (OldAddress) and closes the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "data/SharedTable.h"
#include "framework/Dialog.h"
#include "members/OldAddress.h"

namespace zev::members {

class OldAddressDialog : public fw::Dialog {
 public:
  enum Id {
    kName = 1220, kAdrdat = 1212, kStradr = 1214, kZuadr = 1215, kPlzadr = 1216, kOrtadr = 1217,
    kAdrgrund = 1218, kGrundText = 1225, kGrundPick = 1110, kList = 1219, kDeleteRow = 1221, kSave = 1230,
  };

  OldAddressDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr);
  ~OldAddressDialog() override;

  std::function<void()> onClosed;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;
  void onDestroy() override;

  OldAddressEntry entries();

 private:
  void show(const OldAddressEntry& e);
  void choose(int64_t record);
  void save();
  void deleteRow();

  app::MainWindow& zev_;
  std::string mitgnr_;
  data::SharedTable::Ptr adrold_;
  uint32_t chosen_ = 0;
};

}  // namespace zev::members
