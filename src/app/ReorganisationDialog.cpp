#include "app/ReorganisationDialog.h"

#include "app/MainWindow.h"

namespace zev::app {

ReorganisationDialog::ReorganisationDialog(fw::Application& app) : Dialog(app, "DIALOG_INDEX") {
  setCaptionText("Index und Reorganisation");
  auto& shell = static_cast<MainWindow&>(app);
  data::ReorgHooks hooks;
  hooks.closeOtherDialogs = [this, &shell] {
    std::vector<fw::HWND> others;
    for (const auto& e : shell.dialogRegistry())
      if (e.hwnd != hwnd()) others.push_back(e.hwnd);
    for (fw::HWND h : others)
      if (shell.hasWindow(h)) shell.sendMessage(h, fw::WM_CLOSE, 0, 0);
  };
  hooks.enableMainWindow = [&shell](bool enabled) { shell.enableMainWindow(enabled); };
  hooks.determineRights = [&shell] { shell.determineRights(); };
  model_ = std::make_unique<data::IndexReorganisation>(shell.data(), std::move(hooks));
}

ReorganisationDialog::~ReorganisationDialog() = default;

void ReorganisationDialog::declare(fw::DialogLayout& d) {
  d.row().text(kHeading, "", 40);
  d.row().combo(kGroups, "Anwendungsgruppe", 32);
  d.row().check(kPack, "Datenbanken reorganisieren");
  d.buttons().button(kStart, "&Start", true).button(fw::IDCANCEL, "&Beenden");
}

void ReorganisationDialog::onInitDialog() {
  Dialog::onInitDialog();
  Status s = model_->open();
  if (!s.isOk()) ui().error("Fehler", s.message());
  setText(kHeading, model_->groupListVisible() ? "Indexdateien neu erstellen" : model_->heading());
  setItems(kGroups, model_->choices());
  setCurSel(kGroups, 0);
  showControl(kGroups, model_->groupListVisible());
  setCheck(kPack, model_->lPack);
}

void ReorganisationDialog::onCommand(int id, int notifyCode) {
  if (id == kStart && notifyCode == fw::BN_CLICKED) {
    start();
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void ReorganisationDialog::start() {
  if (model_->running()) return;
  model_->selected = std::max(0, curSel(kGroups));
  model_->lPack = isChecked(kPack);
  enable(kStart, false);
  {
    fw::AppLock lock(app());
    model_->start();
  }
  enable(kStart, true);
}

void ReorganisationDialog::onDestroy() { model_->close(); }

}  // namespace zev::app
