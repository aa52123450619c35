// Window OBG_M11, "Offene Beträge setzen für <number>": every open amount of
// the member shown in the member dialog, typed by hand (balances taken over
// from an earlier system). Fifteen amounts in three groups (dues, premiums,
// fees); the premiums only with an insurance whose class is not "*". Check
// box 1068 "Bestehende Journaleinträge löschen" replaces the member's
// journal by the old system's rows (OpenAmountsTakeover: all or nothing).
// It disables the member dialog while open; "Speichern" writes and closes,
// "Abbrechen" closes.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "base/Money.h"
#include "framework/Dialog.h"
#include "members/OpenAmountsTakeover.h"

namespace zev::members {

class OpenAmountsDialog : public fw::Dialog {
 public:
  enum Id {
    kName = 1010, kFirstAmount = 1051, kKlasse = 1066, kBeitrag = 1029, kPerYear = 1028, kPkl = 1067,
    kPraemie = 1030, kReplace = 1068, kWithoutJournal = 1070,
  };

  OpenAmountsDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr);

  // Told after a save (true) or a cancel (false).
  std::function<void(bool saved)> onClosed;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

 private:
  void readMember();
  Money amount(int index);
  bool save();
  void finish(bool saved);

  app::MainWindow& zev_;
  std::string mitgnr_;
  OpenAmountsTakeover::Entry entry_;
  std::string name_;
  bool done_ = false;
};

}  // namespace zev::members
