#include "app/SystemInfoDialog.h"

#include "app/MainWindow.h"

namespace zev::app {

SystemInfoDialog::SystemInfoDialog(fw::Application& app) : Dialog(app, "SYSINFO") { setCaptionText("Systeminformation"); }

void SystemInfoDialog::declare(fw::DialogLayout& d) {
  d.row().text(101, "Freier Speicher (MByte):", 20);
  d.row().text(102, "Benutzer:", 30);
  d.row().text(103, "Datenverzeichnis:", 46);
  d.row().text(104, "Programmdatei vom:", 20);
  d.buttons().button(fw::IDOK, "OK", true);
}

void SystemInfoDialog::onInitDialog() {
  Dialog::onInitDialog();
  auto& shell = static_cast<MainWindow&>(app());
  SystemFacts facts;
  if (shell.systemFacts) facts = shell.systemFacts();
  if (facts.userName.empty()) facts.userName = shell.data().cUserid;
  if (facts.driveLine.empty()) facts.driveLine = shell.data().DPFAD;
  setText(101, facts.freeMegabytes.empty() ? "unbekannt" : facts.freeMegabytes);
  setText(102, facts.userName);
  setText(103, facts.driveLine);
  setText(104, facts.programDate.empty() ? "unbekannt" : facts.programDate);
}

}  // namespace zev::app
