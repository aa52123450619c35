#include "app/ZEV_INFO.h"

#include "app/ZEVWAPP.h"
#include "base/StringUtil.h"
#include "app/HeldTable.h"

namespace zev::app {

ZEV_INFO::ZEV_INFO(fw::QD_APP& app) : QD_WDIALOG(app, "ZEV_INFO") { SetCaptionText("Info"); }

void ZEV_INFO::Declare(fw::DialogLayout& d) {
  d.row().text(701, "", 46);
  d.row().text(706, "", 46);
  d.row().text(704, "", 14).text(702, "", 12);
  d.row().text(703, "", 46);
  d.row().text(705, "", 46);
  d.row().text(707, "", 46);
  d.buttons().button(fw::IDOK, "OK", true);
}

std::string ZEV_INFO::UpdateLine(const std::string& updateAds, int currentYear) {
  auto d = Date::parseGerman(trim(updateAds), currentYear);
  if (!d || d->isEmpty() || !(Date::fromYmd(2019, 1, 1) < *d)) return {};
  return "Update vom: " + d->toGerman();
}

void ZEV_INFO::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  auto& shell = static_cast<ZEVWAPP&>(app());
  SetText(701, "ZEV4WIN");
  SetText(706, "Die Mitgliederverwaltung für Vereine");
  SetText(704, "Versionsdatum:");
  SetText(702, ZEVWAPP::BuildDate());
  SetText(703, UpdateLine(shell.Config().data().getString("System", "UpdateAds", "01.01.2019"), shell.CurrentYear()));
  std::string server;
  {
    HeldTable zev(shell.Data().session(), shell.Data().cZEVSTAM1);
    if (zev.ok() && zev.area()->goTop().isOk() && !zev.area()->eof())
      server = std::string(trim(zev.area()->getText("SERVERNAME").valueOr("")));
  }
  SetText(705, server.empty() ? std::string() : "ADS: " + server);
  SetText(707, "Fragen zum Programm beantwortet die Betreuung Ihres Vereins.");
}

}  // namespace zev::app
