#include "payments/dialog/AccountCheckDialog.h"

#include "base/StringUtil.h"
#include "framework/BrowseGrid.h"
#include "framework/ProgressBar.h"
#include "payments/BankCodeDirectory.h"

namespace zev::payments {
namespace {

constexpr const char* kHinweis = "Hinweis";

}  // namespace

AccountCheckDialog::AccountCheckDialog(fw::Application& app, ReportSetup reportSetup)
    : Dialog(app, "BLZ_PRUEFEN"), reportSetup_(std::move(reportSetup)), zev_(static_cast<app::MainWindow&>(app)) {
  setCaptionText("Überprüfen von Kontodaten");
}

Status AccountCheckDialog::beforeCreate() {
  // One workstation at a time: the result table is held exclusively.
  if (!openTables())
    return Status::invalid("Überprüfen von BLZ wurde bereits von einem anderen Anwender aufgerufen.");
  return Status::ok();
}

bool AccountCheckDialog::openTables() {
  data::AppData& d = zev_.data();
  if (!blzcheck_) blzcheck_ = data::SharedTable::open(d.session(), d.cBLZCHECK, false);
  if (!zevblz_) zevblz_ = data::SharedTable::open(d.session(), d.cZEVBLZ);
  if (!bank_) bank_ = data::SharedTable::open(d.session(), d.cMITGBANK);
  bool ok = blzcheck_ && blzcheck_->lOK && zevblz_ && zevblz_->lOK && bank_ && bank_->lOK;
  if (ok) (void)zevblz_->setOrder("IBLZ");
  return ok;
}

void AccountCheckDialog::releaseTables() {
  for (auto* t : {&blzcheck_, &zevblz_, &bank_})
    if (*t) {
      (*t)->release();
      t->reset();
    }
}

void AccountCheckDialog::declare(fw::DialogLayout& d) {
  d.row().browse(kResult, "", 70, 12);
  d.row().text(kCount, "", 60);
  d.row().progress(kProgress, "", 50);
  d.buttons()
      .button(kStart, "&Start", true)
      .button(kBic, "&BIC neu")
      .button(kNewDirectory, "&Neue BLZ")
      .button(kStop, "&Abbrechen")
      .button(kClose, "&Schließen");
}

void AccountCheckDialog::onInitDialog() {
  Dialog::onInitDialog();
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitglieds-Nr.", 95), fw::BrowseColumn::field("BLZALT", "BLZ", 75),
      fw::BrowseColumn::field("BIC", "ubk. BIC", 95), fw::BrowseColumn::field("LS", "LS, aktiv?", 65),
      fw::BrowseColumn::field("KTOINHOKAY", "ZPF", 40)};
  newBrowse(kResult, blzcheck_->area(), cols, "BLZCHECK");
  enable(kStop, false);
  showControl(kProgress, false);
}

void AccountCheckDialog::onDestroy() {
  releaseTables();
  Dialog::onDestroy();
}

void AccountCheckDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kStart: if (!running_) startCheck(); return;
      case kBic: if (!running_) updateBics(); return;
      case kNewDirectory: if (!running_) loadDirectory(); return;
      case kStop: if (running_) stop_ = true; return;
      case kClose:
        if (running_) return ui().beep();
        destroy();
        return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void AccountCheckDialog::onCloseRequest() {
  if (running_) {
    stop_ = true;
    return;
  }
  destroy();
}

void AccountCheckDialog::running(bool on) {
  running_ = on;
  stop_ = false;
  for (int id : {kStart, kBic, kNewDirectory, kClose}) enable(id, !on);
  enable(kStop, on);
  showControl(kProgress, on);
}

void AccountCheckDialog::progress(uint64_t done, uint64_t total) {
  if (fw::ProgressBar* bar = control(kProgress).progress.get()) {
    if (bar->total() != static_cast<int64_t>(total)) bar->setTotal(static_cast<int64_t>(total));
    bar->advanceTo(static_cast<int64_t>(done));
  }
  zev_.localExec(0, true);
}

void AccountCheckDialog::startCheck() {
  fw::AppLock lock(zev_);
  running(true);
  AccountCheckTables t{*bank_->area(), *zevblz_->area(), *blzcheck_->area(), *zev_.data().oMitglieder->area()};
  check_ = AccountCheckRun::run(
      t, zev_.platform().today(), [this](uint64_t done, uint64_t total) { progress(done, total); },
      [this] { return stop_; });
  running(false);
  if (fw::BrowseGrid* grid = browse(kResult)) grid->refreshAll();
  setText(kCount, "Gefundene Datensätze: " + std::to_string(check_.rows));
  ui().messageBox({kHinweis, AccountCheckRun::endMessage(check_), Buttons::Ok, MessageIcon::Information, 0});
}

void AccountCheckDialog::updateBics() {
  if (ui().messageBox({"Frage", AccountCheckRun::kBicQuestion, Buttons::YesNo, MessageIcon::Question, 0}) !=
      fw::Answer::Yes)
    return;
  fw::AppLock lock(zev_);
  running(true);
  common::BulkRun run({.progressEvery = 20, .onLocked = common::LockedRule::Skip, .keyField = "MITGNR"});
  run.onProgress([this](uint64_t done, uint64_t total) { progress(done, total); }).stopWhen([this] { return stop_; });
  BicUpdateResult r = AccountCheckRun::updateBics(*bank_->area(), *zevblz_->area(), run);
  running(false);
  ui().messageBox({kHinweis, AccountCheckRun::bicEndMessage(r), Buttons::Ok, MessageIcon::Information, 0});
}

void AccountCheckDialog::loadDirectory() {
  auto file = ui().chooseOpenFile({"Neue Bankleitzahlen", zev_.data().DPFAD, "", {{"Textdateien (*.txt)", {"*.txt"}}}});
  if (!file) return;
  if (ui().messageBox({"Frage", file->filename().string() + " in die ZEVBLZ.DBF übernehmen?", Buttons::YesNo,
                       MessageIcon::Question, 0}) != fw::Answer::Yes)
    return;
  auto directory = BankCodeDirectory::read(zev_.platform(), *file);
  if (!directory.isOk()) {
    ui().messageBox({kHinweis, directory.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  // The directory is replaced whole: this dialog lets go of it first.
  std::filesystem::path target = zevblz_->path();
  zevblz_->release();
  zevblz_.reset();
  fw::AppLock lock(zev_);
  running(true);
  auto loaded = BankCodeTable::load(zev_.data().session().env(), target, *directory,
                                    [this](uint64_t done, uint64_t total) {
                                      if (done % 500 == 0 || done == total) progress(done, total);
                                    });
  running(false);
  (void)openTables();
  if (!loaded.isOk()) {
    ui().messageBox({kHinweis, loaded.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  load_ = *loaded;
  ui().messageBox({kHinweis, BankCodeTable::loadMessage(load_), Buttons::Ok, MessageIcon::Information, 0});
}

}  // namespace zev::payments
