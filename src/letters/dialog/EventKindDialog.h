// Window TAB_PROFILE (template DIALOG_PROFILE), "Definition Ereignis": one
// event kind of the history catalogue HPROFILE — id, name and whether it is
// switched on. The catalogue view "Übersicht Ereignisse" opens it to change
// ("E"), add ("N") or delete ("L") one kind; it closes after that command.
// Saving needs the right to change member data and an id.
#pragma once

#include <functional>
#include <memory>

#include "framework/OneCommandDialog.h"
#include "framework/NetTableSource.h"

namespace zev::fw {
class DbViewRegistry;
}

namespace zev::letters {

class EventKindDialog : public fw::OneCommandDialog {
 public:
  enum Id { kId = 1031, kName = 1032, kActive = 1033 };

  EventKindDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record);
  ~EventKindDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  // The catalogue view (type 66) with this editor as its maintenance.
  static void registerMaintenance(fw::DbViewRegistry& registry);

 private:
  bool checkBeforeSave();

  data::SharedTable::Ptr table_;
  std::unique_ptr<fw::NetTableSource> source_;
};

}  // namespace zev::letters
