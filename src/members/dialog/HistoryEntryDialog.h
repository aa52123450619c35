// Window DIALOG_HISTORIE (class TAB_EREIGNIS), "Sonderereignis": one entry
// of the member history, new or changed. The member dialog opens it for a
// new event (115), a reason of cancellation (117, "Kündigungsgrund") or a
// recommendation (118, "Empfehlungen"); for the last two the time and the
// value are hidden. The event id shows its kind's name; the picker opens
// the catalogue "Übersicht Ereignisse". The opener is disabled while it is
// open; `onSaved` runs after a save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/MainWindow.h"
#include "common/HistoryEntryForm.h"
#include "framework/DbViewRegistry.h"
#include "framework/Dialog.h"

namespace zev::members {

class HistoryEntryDialog : public fw::Dialog {
 public:
  enum Id {
    kMitgnr = 1026, kId = 1031, kKind = 1013, kPick = 1040, kDate = 1032, kTime = 1036, kRemark = 1034, kValue = 1035,
    kSave = fw::IDOK, kCancel = fw::IDCANCEL,
  };

  // `record` 0: a new entry of member `mitgnr` (a new event from the member
  // dialog starts from the entry appended last); else that HISTORIE record.
  HistoryEntryDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr, common::HistoryPurpose purpose,
                     uint32_t record = 0, bool fromMemberDialog = false);

  // The member's history list (view 43) with this editor as its maintenance.
  static void registerMaintenance(fw::DbViewRegistry& registry);

  std::function<void()> onSaved;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onDestroy() override;

 private:
  void showKind();
  void pickKind();
  void save();
  common::HistoryEntryValues typed();

  app::MainWindow& zev_;
  std::string mitgnr_;
  common::HistoryPurpose purpose_;
  uint32_t record_;
  bool fromMemberDialog_;
  data::SharedTable::Ptr historie_, hprofile_;
};

}  // namespace zev::members
