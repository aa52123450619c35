#include "app/SYSINFODLG.h"

#include "app/ZEVWAPP.h"

namespace zev::app {

SYSINFODLG::SYSINFODLG(fw::QD_APP& app) : QD_WDIALOG(app, "SYSINFO") { SetCaptionText("Systeminformation"); }

void SYSINFODLG::Declare(fw::DialogLayout& d) {
  d.row().text(101, "Freier Speicher (MByte):", 20);
  d.row().text(102, "Benutzer:", 30);
  d.row().text(103, "Datenverzeichnis:", 46);
  d.row().text(104, "Programmdatei vom:", 20);
  d.buttons().button(fw::IDOK, "OK", true);
}

void SYSINFODLG::OnInitDialog() {
  QD_WDIALOG::OnInitDialog();
  auto& shell = static_cast<ZEVWAPP&>(app());
  SystemFacts facts;
  if (shell.systemFacts) facts = shell.systemFacts();
  if (facts.userName.empty()) facts.userName = shell.Data().cUserid;
  if (facts.driveLine.empty()) facts.driveLine = shell.Data().DPFAD;
  SetText(101, facts.freeMegabytes.empty() ? "unbekannt" : facts.freeMegabytes);
  SetText(102, facts.userName);
  SetText(103, facts.driveLine);
  SetText(104, facts.programDate.empty() ? "unbekannt" : facts.programDate);
}

}  // namespace zev::app
