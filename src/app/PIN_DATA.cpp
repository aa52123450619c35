#include "app/PIN_DATA.h"

#include <random>

#include "app/ZEVWAPP.h"
#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "framework/QD_PROGRESS.h"

namespace zev::app {

PIN_DATA::PIN_DATA(fw::QD_APP& app) : QD_WDIALOG(app, "DIALOG_PIN") {
  SetCaptionText("PIN für Mitgliedsdaten setzen");
  random = [](int64_t lo, int64_t hi) {
    static std::random_device device;
    std::uniform_int_distribution<int64_t> d(lo, hi);
    return d(device);
  };
}

PIN_DATA::~PIN_DATA() = default;

void PIN_DATA::Declare(fw::DialogLayout& d) {
  d.row().masked(kFrom, "PIN von", "999999", 8).masked(kTo, "bis", "999999", 8);
  d.row().progress(kProgress, "Fortschritt", 30);
  d.row().text(kCount, "Mitglieder", 10);
  d.buttons().button(kStart, "&Start", true).button(kClose, "&Beenden");
}

bool PIN_DATA::inMaintenance() const {
  auto& shell = static_cast<ZEVWAPP&>(const_cast<PIN_DATA*>(this)->app());
  return shell.Data().lAdminMode && shell.Data().lAppReady;
}

void PIN_DATA::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  auto& shell = static_cast<ZEVWAPP&>(app());
  data::AppData& data = shell.Data();
  SetText(kFrom, "1");
  SetText(kTo, "999999");
  shell.EnableMainWindow(false);
  maintenance_ = inMaintenance();
  if (maintenance_) {
    data.CloseDataBases();
    std::vector<fw::HWND> others;
    for (const auto& e : shell.aDlgWnd())
      if (e.hwnd != hwnd()) others.push_back(e.hwnd);
    for (fw::HWND h : others)
      if (shell.ISOBJWINDOW(h)) shell.SendMessage(h, fw::WM_CLOSE, 0, 0);
    members_ = data::QD_NETTABLE::New(data.session(), data.cMITGLIED, false);
    if (!members_->lOK) {
      members_.reset();
      app().PostMessage(hwnd(), fw::WM_CLOSE, 0, 0);
      return;
    }
    zev2_ = data::QD_NETTABLE::New(data.session(), data.cZEVSTAM2);
  }
  zev_ = data::QD_NETTABLE::New(data.session(), data.cZEVSTAM1);
  bool allowed = false;
  if (zev_->lOK && zev_->area()->goTop().isOk() && !zev_->area()->eof())
    allowed = trim(zev_->area()->getText("UPD25").valueOr("")) == "J";
  Enable(kStart, allowed);
  SetFocus(kFrom);
}

void PIN_DATA::OnCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == kStart) {
    run();
    return;
  }
  if (notifyCode == fw::BN_CLICKED && id == kClose) {
    OnCloseRequest();
    return;
  }
  QD_WDIALOG::OnCommand(id, notifyCode);
}

void PIN_DATA::run() {
  auto& shell = static_cast<ZEVWAPP&>(app());
  if (!inMaintenance() || !members_) {
    app().oMSG().Init("System ist nicht im Wartungsmodus.", hwnd(), kStart);
    return;
  }
  int64_t lo = 0, hi = 0;
  for (auto [id, target] : {std::pair{kFrom, &lo}, std::pair{kTo, &hi}}) {
    std::string t(trim(GetText(id)));
    *target = t.empty() ? 0 : std::stoll(t);
  }
  if (lo > hi) {
    app().oMSG().Init("Die erste PIN ist größer als die letzte.", hwnd(), kFrom);
    return;
  }
  if (!shell.AskPassword(1, "PIN für Mitglieder setzen.", this)) return;
  xbase::WorkArea* m = members_->area();
  uint32_t total = std::max<uint32_t>(1, m->recCount());
  uint32_t count = 0;
  Enable(kStart, false);
  {
    fw::AppLock lock(app());
    (void)m->setOrder(0);
    (void)m->goTop();
    while (!m->eof()) {
      std::string pin = common::STRZERO(random(lo, hi), 6);
      if (!m->putText("PIN", pin).isOk()) break;
      ++count;
      if (count % 50 == 0 || count == total) {
        SetText(kCount, std::to_string(count));
        if (auto* p = Ctl(kProgress).progress.get()) {
          p->SetGesamt(total);
          p->Progress(count);
        }
        NotifyControl(kProgress);
      }
      app().LocalExec();
      if (!m->skip().isOk()) break;
    }
    (void)m->commit();
  }
  SetText(kCount, std::to_string(count));
  if (zev_ && zev_->lOK) {
    (void)zev_->area()->goTop();
    zev_->ChangeCurrent("Vereins", [&](xbase::WorkArea& a) {
      ZEV_RETURN_IF_ERROR(a.putDecimal("PINVON", Decimal::fromInt(lo)));
      return a.putDecimal("PINBIS", Decimal::fromInt(hi));
    });
  }
  Enable(kStart, true);
  app().oMSG().Init(std::to_string(count) + " PINs wurden gesetzt.", hwnd(), kClose);
}

void PIN_DATA::OnDestroy() {
  auto& shell = static_cast<ZEVWAPP&>(app());
  for (auto* t : {&members_, &zev_, &zev2_})
    if (*t) {
      (*t)->Axit(maintenance_);
      t->reset();
    }
  if (maintenance_) shell.ReopenPermanentTables();
  shell.EnableMainWindow(true);
}

}  // namespace zev::app
