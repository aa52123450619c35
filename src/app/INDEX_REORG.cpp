#include "app/INDEX_REORG.h"

#include "app/ZEVWAPP.h"

namespace zev::app {

INDEX_REORG::INDEX_REORG(fw::QD_APP& app) : QD_WDIALOG(app, "DIALOG_INDEX") {
  SetCaptionText("Index und Reorganisation");
  auto& shell = static_cast<ZEVWAPP&>(app);
  data::ReorgHooks hooks;
  hooks.closeOtherDialogs = [this, &shell] {
    std::vector<fw::HWND> others;
    for (const auto& e : shell.aDlgWnd())
      if (e.hwnd != hwnd()) others.push_back(e.hwnd);
    for (fw::HWND h : others)
      if (shell.ISOBJWINDOW(h)) shell.SendMessage(h, fw::WM_CLOSE, 0, 0);
  };
  hooks.enableMainWindow = [&shell](bool enabled) { shell.EnableMainWindow(enabled); };
  hooks.determineRights = [&shell] { shell.CheckBerechtigung(); };
  model_ = std::make_unique<data::IndexReorganisation>(shell.Data(), std::move(hooks));
}

INDEX_REORG::~INDEX_REORG() = default;

void INDEX_REORG::Declare(fw::DialogLayout& d) {
  d.row().text(kHeading, "", 40);
  d.row().combo(kGroups, "Anwendungsgruppe", 32);
  d.row().check(kPack, "Datenbanken reorganisieren");
  d.buttons().button(kStart, "&Start", true).button(fw::IDCANCEL, "&Beenden");
}

void INDEX_REORG::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  Status s = model_->Open();
  if (!s.isOk()) ui().error("Fehler", s.message());
  SetText(kHeading, model_->groupListVisible() ? "Indexdateien neu erstellen" : model_->heading());
  SetItems(kGroups, model_->choices());
  SetCurSel(kGroups, 0);
  ShowCtl(kGroups, model_->groupListVisible());
  SetCheck(kPack, model_->lPack);
}

void INDEX_REORG::OnCommand(int id, int notifyCode) {
  if (id == kStart && notifyCode == fw::BN_CLICKED) {
    start();
    return;
  }
  QD_WDIALOG::OnCommand(id, notifyCode);
}

void INDEX_REORG::start() {
  if (model_->running()) return;
  model_->selected = std::max(0, CurSel(kGroups));
  model_->lPack = IsChecked(kPack);
  Enable(kStart, false);
  {
    fw::AppLock lock(app());
    model_->Start();
  }
  Enable(kStart, true);
}

void INDEX_REORG::OnDestroy() { model_->Close(); }

}  // namespace zev::app
