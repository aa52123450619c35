#include "app/ProgramInfoDialog.h"

#include "app/HeldTable.h"
#include "app/MainWindow.h"
#include "base/StringUtil.h"

namespace zev::app {

ProgramInfoDialog::ProgramInfoDialog(fw::Application& app) : Dialog(app, "ZEV_INFO") { setCaptionText("Info"); }

void ProgramInfoDialog::declare(fw::DialogLayout& d) {
  d.row().text(701, "", 46);
  d.row().text(706, "", 46);
  d.row().text(704, "", 14).text(702, "", 12);
  d.row().text(703, "", 46);
  d.row().text(705, "", 46);
  d.row().text(707, "", 46);
  d.buttons().button(fw::IDOK, "OK", true);
}

std::string ProgramInfoDialog::updateLine(const std::string& updateAds, int currentYear) {
  auto d = Date::parseGerman(trim(updateAds), currentYear);
  if (!d || d->isEmpty() || !(Date::fromYmd(2019, 1, 1) < *d)) return {};
  return "Update vom: " + d->toGerman();
}

void ProgramInfoDialog::onInitDialog() {
  Dialog::onInitDialog();
  auto& shell = static_cast<MainWindow&>(app());
  setText(701, "ZEV4WIN");
  setText(706, "Die Mitgliederverwaltung für Vereine");
  setText(704, "Versionsdatum:");
  setText(702, MainWindow::buildDate());
  setText(703, updateLine(shell.config().data().getString("System", "UpdateAds", "01.01.2019"), shell.currentYear()));
  std::string server;
  {
    HeldTable zev(shell.data().session(), shell.data().cZEVSTAM1);
    if (zev.ok() && zev.area()->goTop().isOk() && !zev.area()->eof())
      server = std::string(trim(zev.area()->getText("SERVERNAME").valueOr("")));
  }
  setText(705, server.empty() ? std::string() : "ADS: " + server);
  setText(707, "Fragen zum Programm beantwortet die Betreuung Ihres Vereins.");
}

}  // namespace zev::app
