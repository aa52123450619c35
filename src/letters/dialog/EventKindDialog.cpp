#include "letters/dialog/EventKindDialog.h"

#include "base/StringUtil.h"
#include "common/ProgramContext.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/ProgramShell.h"
#include "framework/TableViewDialog.h"

namespace zev::letters {
namespace {

constexpr int kEventView = 66;

}  // namespace

EventKindDialog::EventKindDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record)
    : OneCommandDialog(app, "TAB_PROFILE", opener, startMode, record) {
  setCaptionText("Definition Ereignis");
}

EventKindDialog::~EventKindDialog() = default;

Status EventKindDialog::beforeCreate() {
  data::AppData& d = dynamic_cast<fw::ProgramShell&>(app()).data();
  table_ = data::SharedTable::open(d.session(), d.cHPROFILE);
  if (!table_ || !table_->lOK) return Status::invalid("HPROFILE kann nicht geöffnet werden.");
  (void)table_->setOrder("IIDHPROF");
  source_ = std::make_unique<fw::NetTableSource>(table_, app().changeNotice());
  setRecordSource(source_.get());
  return Status::ok();
}

void EventKindDialog::declare(fw::DialogLayout& d) {
  d.row().masked(kId, "Ereignis-ID", "XXXX", 5);
  d.row().edit(kName, "Bezeichnung", 40, 40);
  d.row().masked(kActive, "aktiv ? [J/N]", "!", 2);
  d.buttons().button(fw::IDOK, "&Speichern", true).button(fw::IDCANCEL, "Ab&brechen");
}

void EventKindDialog::onInitDialog() {
  bind(kId, "ID");
  bind(kName, "FUNKTION");
  bind(kActive, "AKTIV");
  startCommand();
}

void EventKindDialog::onDestroy() {
  if (table_) table_->release();
  EditDialog::onDestroy();
}

bool EventKindDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_SAVE_OK && isEditing()) return checkBeforeSave();
  return true;
}

bool EventKindDialog::checkBeforeSave() {
  const auto& program = dynamic_cast<const common::ProgramContext&>(app());
  std::string refusal;
  int field = kId;
  if (!program.rights().changeMembers) refusal = "Nicht berechtigt !";
  else if (trim(getText(kId)).empty()) refusal = "Bitte geben Sie eine Historie-ID ein !";
  if (refusal.empty()) return true;
  ui().messageBox({"Hinweis", refusal, Buttons::Ok, MessageIcon::Exclamation, 0});
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  setFocus(field);
  return false;
}

void EventKindDialog::afterAction(int code, int64_t param) {
  // A new kind is switched on unless the clerk says otherwise.
  if (code == fw::USR_NEW && isEditing() && trim(getText(kActive)).empty()) setText(kActive, "J");
  OneCommandDialog::afterAction(code, param);
}

void EventKindDialog::registerMaintenance(fw::DbViewRegistry& registry) {
  registry.registerMaintenance(kEventView, [](fw::TableViewDialog& view, int command, int64_t record) {
    auto* d = view.app().open<EventKindDialog>(&view, fw::OneCommandDialog::modeOf(command), record);
    if (d) d->onDone = [&view](int64_t rec) { view.refresh(rec); };
  });
}

}  // namespace zev::letters
