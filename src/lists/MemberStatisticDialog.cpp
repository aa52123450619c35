#include "lists/MemberStatisticDialog.h"

#include <algorithm>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/ChartModel.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/ProgressBar.h"
#include "lists/MemberStatisticPrint.h"
#include "lists/StatisticFigures.h"
#include "output/MandantNames.h"
#include "output/OutputChoice.h"
#include "output/ReportRuns.h"
#include "output/WorkstationReportContext.h"

namespace zev::lists {
namespace {

namespace fs = std::filesystem;

}  // namespace

MemberStatisticDialog::MemberStatisticDialog(fw::Application& app,
                                             std::function<void(output::ReportRunContext&)> configure)
    : Dialog(app, "DIALOG_65"),
      shell_(dynamic_cast<fw::ProgramShell&>(app)),
      program_(dynamic_cast<const common::ProgramContext&>(app)) {
  setCaptionText("Statistik Mitglieder");
  data::AppData& data = shell_.data();
  ctx_ = output::workstationReportContext(data, program_.userNumber(), [this] { this->app().localExec(); },
                                         std::move(configure));
  const std::string tabNr = program_.userNumber().empty() ? "01" : program_.userNumber();
  place_ = std::make_unique<ListRunPlace>(
      ListRunPlace{data.session(), *ctx_, program_.tableFacts(), fs::path(data.DPFAD), ctx_->workDir, tabNr, {}, {}});
  place_->idle = [this] { this->app().localExec(); };
  selection_ = std::make_unique<selection::SelectionPage>(
      *this, selection::SelectionPageOptions{data, &fw::DbViewRegistry::standard()});
}

MemberStatisticDialog::~MemberStatisticDialog() { selection_.reset(); }

void MemberStatisticDialog::declare(fw::DialogLayout& d) {
  d.row().combo(kVerein, "Verein", 40);
  auto& st = d.page(1000, "Statistik");
  st.row().radio(kJahresanfang, "Statistik für Jahresanfang", 1).date(kStichtag, "Stichtag");
  st.row().radio(kMonat, "Statistik für Monat", 1).edit(kJahr, "Jahr", 4, 4).edit(kMonatNr, "Monat", 2, 2);
  st.row().radio(kNeuErstellen, "Statistik fürs Jahr neu erstellen", 1).check(kPraemien, "nach Prämienklassen");
  st.row().date(kDruckDatum, "Druckdatum").combo(kDrucker, "Drucker", 36);
  st.row().radio(kAnsicht, "Ansicht - Ausdruck", 2).radio(kGrafik, "Graphische Darstellung", 2)
      .combo(kGrafikArt, "", 24, {"Mitglieder lfd. Jahr", "Mitglieder zum Vorjahr"});
  st.row().radio(kExport, "Exportname für Statistik", 2).edit(kDatei, "", 50, 250);
  st.row().combo(kBericht, "Bericht", 24, {"Standardstatistik", "Zusammenfassung  "}).check(kArchiv, "Archivieren");
  st.row().progress(kFortschritt, "", 50);
  st.row().button(kStart, "Start").button(kDrucken, "Drucken").button(kAbbrechen, "Abbrechen")
      .button(kSchliessen, "Schließen");

  auto& sel = d.page(2000, "Selektion");
  sel.row().radio(kAlle, "Alle Mitglieder", 3).radio(kLtSelektion, "Mitglieder lt. Selektion", 3);
  selection_->declareInto(sel);

  auto& erg = d.page(kErgebnisSeite, "Ergebnis");
  erg.row().chart(kErgebnis, "", 110, 26);
  erg.row().edit(kBildDatei, "Grafik speichern als", 50, 250).button(kSpeichern, "Speichern")
      .button(kSchliessen3, "Schließen");
}

void MemberStatisticDialog::onInitDialog() {
  selection_->onInitDialog();
  Dialog::onInitDialog();
  data::AppData& data = shell_.data();
  const Date today = data.platform().now().date;
  output::MandantNames sections = output::mandantNames(data, program_.mandants());
  mandants_ = sections.codes;
  setItems(kVerein, sections.names);
  int pos = 0;
  for (size_t i = 0; i < mandants_.size(); ++i)
    if (!mandants_[i].empty() && !program_.currentMember().empty() && program_.currentMember()[0] == mandants_[i][0])
      pos = static_cast<int>(i);
  setCurSel(kVerein, pos);
  enable(kVerein, mandants_.size() > 1);

  std::string jh1;
  if (data.oZev && data.oZev->area()) {
    auto j = data.oZev->area()->getText("JH1");
    if (j.isOk()) jh1 = std::string(trim(*j));
  }
  const int year = jh1.empty() ? today.year() : static_cast<int>(leadingInteger(jh1));
  setCheck(kMonat, true);
  setText(kJahr, std::to_string(year > 0 ? year : today.year()));
  setText(kMonatNr, (today.month() < 10 ? "0" : "") + std::to_string(today.month()));
  setText(kStichtag, Date::fromYmd(year > 0 ? year : today.year(), 1, 1).toGerman());
  setText(kDruckDatum, today.toGerman());
  std::vector<std::string> printers;
  std::string remembered = output::rememberedPrinter(*ctx_);
  if (!remembered.empty()) printers.push_back(remembered);
  if (remembered != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
  setItems(kDrucker, printers);
  setCurSel(kDrucker, 0);
  setCheck(kAnsicht, true);
  setCurSel(kGrafikArt, 0);
  setCurSel(kBericht, 0);
  setText(kDatei, shell_.config().data().getString("Einstellungen", "Adressdatei", ""));
  setText(kBildDatei, (fs::path(ctx_->workDir) / "statistik.png").string());
  setCheck(kLtSelektion, true);
  showControl(kArchiv, ctx_->flags.UPD16 == "J");
  kindChanged();
  outputChanged();
}

void MemberStatisticDialog::kindChanged() {
  const bool yearStart = isChecked(kJahresanfang);
  const bool rebuild = isChecked(kNeuErstellen);
  enable(kStichtag, yearStart || rebuild);
  enable(kJahr, !yearStart);
  enable(kMonatNr, !yearStart && !rebuild);
}

void MemberStatisticDialog::outputChanged() {
  // The premium classes have no chart.
  if (isChecked(kPraemien) && isChecked(kGrafik)) {
    setCheck(kGrafik, false);
    setCheck(kAnsicht, true);
  }
  enable(kGrafik, !isChecked(kPraemien));
  enable(kGrafikArt, isChecked(kGrafik));
  enable(kBericht, !isChecked(kGrafik));
  enable(kDatei, isChecked(kExport));
}

StatisticPrintOptions MemberStatisticDialog::printOptions() const {
  const Date today = shell_.data().platform().now().date;
  StatisticOptions run = options();
  StatisticPrintOptions o;
  o.mandant = run.mandant;
  o.year = run.year;
  auto printDate = Date::parseGerman(trim(getText(kDruckDatum)), today.year());
  o.printDate = printDate ? *printDate : today;
  o.printer = getText(kDrucker);
  o.summary = curSel(kBericht) == 1;
  o.premiumClasses = run.premiumClasses;
  o.exportFile = isChecked(kExport);
  o.file = std::string(trim(getText(kDatei)));
  o.archive = isChecked(kArchiv) && ctx_->flags.UPD16 == "J";
  o.archivePrinter = o.printer;
  o.previousYear = curSel(kGrafikArt) == 1;
  return o;
}

void MemberStatisticDialog::print() {
  if (running_) return;
  StatisticPrintOptions o = printOptions();
  if (isChecked(kGrafik)) o.exportFile = false;  // the chart is shown or printed
  std::string problem;
  if (!StatisticPeriod::ofMonth(o.year, 1, &problem)) {
    ui().info("Hinweis", problem);
    return;
  }
  Result<output::ReportRun> run = output::ReportRun{};
  if (isChecked(kGrafik)) {
    MemberStatisticPrint charts(*place_, o);
    auto rows = charts.fillCharts();
    if (!rows) {
      ui().info("Hinweis", rows.status().message());
      return;
    }
    // The chart is drawn by this window's chart and handed to the layout as a picture.
    fw::ChartModel& shown = *control(kErgebnis).chart;
    fw::ChartModel figures = charts.chartFigures(*rows);
    shown.table = figures.table;
    shown.panels = figures.panels;
    shown.changed();
    setActivePage(kErgebnisSeite);
    const fs::path picture =
        fs::path(ctx_->jobDir()) / (o.previousYear ? "STKCHRT2.png" : "STKCHRT1.png");
    if (!shown.save(picture.string(), &problem)) {
      ui().info("Hinweis", problem);
      return;
    }
    o.chartPicture = picture.string();
    run = MemberStatisticPrint(*place_, o).printChart();
  } else {
    run = MemberStatisticPrint(*place_, o).print();
  }
  // Failures were shown by the print; an export ends with its notice.
  if (!run) return;
  lastPrint_ = *run;
  if (o.exportFile && !isChecked(kGrafik)) ui().info("Hinweis", "Datenexport beendet.");
}

StatisticOptions MemberStatisticDialog::options() const {
  const Date today = shell_.data().platform().now().date;
  StatisticOptions o;
  int m = curSel(kVerein);
  o.mandant = m >= 0 && m < static_cast<int>(mandants_.size()) ? mandants_[static_cast<size_t>(m)] : "";
  o.yearStart = isChecked(kJahresanfang);
  auto reference = Date::parseGerman(trim(getText(kStichtag)), today.year());
  o.reference = reference ? *reference : Date();
  o.year = static_cast<int>(leadingInteger(trim(getText(kJahr))));
  o.month = static_cast<int>(leadingInteger(trim(getText(kMonatNr))));
  o.premiumClasses = isChecked(kPraemien);
  o.allMembers = isChecked(kAlle);
  o.cCondition = selection_->condition();
  return o;
}

void MemberStatisticDialog::runStatistic() {
  if (running_) return;
  StatisticOptions o = options();
  if (!o.allMembers && !trim(o.cCondition).empty() && !selection_->checkSelection(false)) return;
  running_ = true;
  cancel_ = false;
  MemberStatisticRun run(*place_, o);
  fw::ProgressBar* bar = control(kFortschritt).progress.get();
  if (bar) bar->setTotal(0);
  run.setProgress([this, bar](int64_t done, int64_t total) {
    if (bar) {
      if (bar->total() != total) bar->setTotal(total);
      bar->advanceTo(done);
    }
    return !cancel_ && !(bar && bar->lEsc);
  });
  const bool rebuild = isChecked(kNeuErstellen);
  const int lastMonth = MemberStatisticRun::monthsToRebuild(o.year, shell_.data().platform().now().date);
  {
    fw::AppLock lock(app());
    last_ = rebuild ? run.rebuild(lastMonth) : run.start();
  }
  running_ = false;
  if (!last_.ok()) return;
  if (bar) bar->advanceTo(bar->total());
  const bool yearStart = o.yearStart && !rebuild;
  const int year = yearStart ? o.reference.year() : o.year;
  const int month = rebuild ? std::min(lastMonth, 12) : yearStart ? o.reference.month() : o.month;
  fillStatisticFigures(*control(kErgebnis).chart, last_, year, month, yearStart);
  setActivePage(kErgebnisSeite);
}

void MemberStatisticDialog::saveChart() {
  const std::string file(trim(getText(kBildDatei)));
  if (file.empty()) {
    ui().info("Hinweis", "Name der Grafikdatei fehlt.");
    return;
  }
  std::string problem;
  if (!control(kErgebnis).chart->save(file, &problem)) {
    ui().info("Hinweis", problem);
    return;
  }
  ui().info("Hinweis", "Grafik gespeichert: " + file);
}

void MemberStatisticDialog::onCommand(int id, int notifyCode) {
  if (selection_->onCommand(id, notifyCode)) return;
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kStart: runStatistic(); return;
      case kDrucken: print(); return;
      case kAnsicht:
      case kGrafik:
      case kExport:
      case kPraemien: outputChanged(); return;
      case kAbbrechen: cancel_ = true; return;
      case kSpeichern: saveChart(); return;
      case kJahresanfang:
      case kMonat:
      case kNeuErstellen: kindChanged(); return;
      case kSchliessen:
      case kSchliessen3:
        if (!running_) cancel();
        return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

}  // namespace zev::lists
