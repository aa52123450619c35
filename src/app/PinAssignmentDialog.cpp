#include "app/PinAssignmentDialog.h"

#include <random>

#include "app/MainWindow.h"
#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "framework/ProgressBar.h"

namespace zev::app {

PinAssignmentDialog::PinAssignmentDialog(fw::Application& app) : Dialog(app, "DIALOG_PIN") {
  setCaptionText("PIN für Mitgliedsdaten setzen");
  random = [](int64_t lo, int64_t hi) {
    static std::random_device device;
    std::uniform_int_distribution<int64_t> d(lo, hi);
    return d(device);
  };
}

PinAssignmentDialog::~PinAssignmentDialog() = default;

void PinAssignmentDialog::declare(fw::DialogLayout& d) {
  d.row().masked(kFrom, "PIN von", "999999", 8).masked(kTo, "bis", "999999", 8);
  d.row().progress(kProgress, "Fortschritt", 30);
  d.row().text(kCount, "Mitglieder", 10);
  d.buttons().button(kStart, "&Start", true).button(kClose, "&Beenden");
}

bool PinAssignmentDialog::inMaintenance() const {
  auto& shell = static_cast<MainWindow&>(const_cast<PinAssignmentDialog*>(this)->app());
  return shell.data().lAdminMode && shell.data().lAppReady;
}

void PinAssignmentDialog::onInitDialog() {
  Dialog::onInitDialog();
  auto& shell = static_cast<MainWindow&>(app());
  data::AppData& data = shell.data();
  setText(kFrom, "1");
  setText(kTo, "999999");
  shell.enableMainWindow(false);
  maintenance_ = inMaintenance();
  if (maintenance_) {
    data.closeDataBases();
    std::vector<fw::HWND> others;
    for (const auto& e : shell.dialogRegistry())
      if (e.hwnd != hwnd()) others.push_back(e.hwnd);
    for (fw::HWND h : others)
      if (shell.hasWindow(h)) shell.sendMessage(h, fw::WM_CLOSE, 0, 0);
    members_ = data::SharedTable::open(data.session(), data.cMITGLIED, false);
    if (!members_->lOK) {
      members_.reset();
      app().postMessage(hwnd(), fw::WM_CLOSE, 0, 0);
      return;
    }
    zev2_ = data::SharedTable::open(data.session(), data.cZEVSTAM2);
  }
  zev_ = data::SharedTable::open(data.session(), data.cZEVSTAM1);
  bool allowed = false;
  if (zev_->lOK && zev_->area()->goTop().isOk() && !zev_->area()->eof())
    allowed = trim(zev_->area()->getText("UPD25").valueOr("")) == "J";
  enable(kStart, allowed);
  setFocus(kFrom);
}

void PinAssignmentDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == kStart) {
    run();
    return;
  }
  if (notifyCode == fw::BN_CLICKED && id == kClose) {
    onCloseRequest();
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void PinAssignmentDialog::run() {
  auto& shell = static_cast<MainWindow&>(app());
  if (!inMaintenance() || !members_) {
    app().notice().init("System ist nicht im Wartungsmodus.", hwnd(), kStart);
    return;
  }
  int64_t lo = 0, hi = 0;
  for (auto [id, target] : {std::pair{kFrom, &lo}, std::pair{kTo, &hi}}) {
    std::string t(trim(getText(id)));
    *target = t.empty() ? 0 : std::stoll(t);
  }
  if (lo > hi) {
    app().notice().init("Die erste PIN ist größer als die letzte.", hwnd(), kFrom);
    return;
  }
  if (!shell.askPassword(1, "PIN für Mitglieder setzen.", this)) return;
  xbase::WorkArea* m = members_->area();
  uint32_t total = std::max<uint32_t>(1, m->recCount());
  uint32_t count = 0;
  enable(kStart, false);
  {
    fw::AppLock lock(app());
    (void)m->setOrder(0);
    (void)m->goTop();
    while (!m->eof()) {
      std::string pin = common::zeroPadded(random(lo, hi), 6);
      if (!m->putText("PIN", pin).isOk()) break;
      ++count;
      if (count % 50 == 0 || count == total) {
        setText(kCount, std::to_string(count));
        if (auto* p = control(kProgress).progress.get()) {
          p->setTotal(total);
          p->advanceTo(count);
        }
        notifyControl(kProgress);
      }
      app().localExec();
      if (!m->skip().isOk()) break;
    }
    (void)m->commit();
  }
  setText(kCount, std::to_string(count));
  if (zev_ && zev_->lOK) {
    (void)zev_->area()->goTop();
    zev_->changeCurrent("Vereins", [&](xbase::WorkArea& a) {
      ZEV_RETURN_IF_ERROR(a.putDecimal("PINVON", Decimal::fromInt(lo)));
      return a.putDecimal("PINBIS", Decimal::fromInt(hi));
    });
  }
  enable(kStart, true);
  app().notice().init(std::to_string(count) + " PINs wurden gesetzt.", hwnd(), kClose);
}

void PinAssignmentDialog::onDestroy() {
  auto& shell = static_cast<MainWindow&>(app());
  for (auto* t : {&members_, &zev_, &zev2_})
    if (*t) {
      (*t)->release(maintenance_);
      t->reset();
    }
  if (maintenance_) shell.reopenPermanentTables();
  shell.enableMainWindow(true);
}

}  // namespace zev::app
