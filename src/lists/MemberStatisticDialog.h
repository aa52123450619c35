// Window STATISTIK, the tab dialog "Statistik Mitglieder" (command 605,
// template "DIALOG_65"): the run for a month or for the start of the year
// over all members or those of a condition ("Start"), then the figures by
// line and dues class with the charts of the members beside them on the page
// "Ergebnis", which "Speichern" writes as a PNG or SVG picture; the rebuild
// of a year; "Drucken" prints the statistic, its summary or a chart.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ProgramContext.h"
#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "lists/MemberListRun.h"
#include "lists/MemberStatisticPrint.h"
#include "lists/MemberStatisticRun.h"
#include "output/ReportRunContext.h"
#include "selection/SelectionPage.h"

namespace zev::lists {

class MemberStatisticDialog : public fw::Dialog {
 public:
  // Control ids.
  static constexpr int kVerein = 112;
  static constexpr int kJahresanfang = 1011, kMonat = 1012, kNeuErstellen = 1013, kJahr = 1022, kMonatNr = 1024,
                       kStichtag = 1025, kDruckDatum = 1040, kAnsicht = 1041, kGrafik = 1042, kExport = 1043,
                       kDatei = 1045, kDrucker = 1050, kGrafikArt = 1055, kBericht = 1056, kFortschritt = 1062,
                       kPraemien = 1115, kArchiv = 1120, kStart = 1150, kAbbrechen = 1151, kDrucken = 1152,
                       kSchliessen = 1001;
  static constexpr int kAlle = 2032, kLtSelektion = 2033;
  static constexpr int kErgebnisSeite = 3000, kErgebnis = 3010, kBildDatei = 3020, kSpeichern = 3150,
                       kSchliessen3 = 3001;

  // `configure` may adjust the report runs' settings (tests: the runtime).
  explicit MemberStatisticDialog(fw::Application& app,
                                 std::function<void(output::ReportRunContext&)> configure = {});
  ~MemberStatisticDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;

  // The clerk's choices as they stand.
  StatisticOptions options() const;
  const StatisticResult& lastResult() const { return last_; }
  // The report run "Drucken" started last.
  const output::ReportRun& lastPrint() const { return lastPrint_; }
  selection::SelectionPage& selection() { return *selection_; }

 private:
  void runStatistic();
  void saveChart();
  void kindChanged();
  void outputChanged();
  void print();
  StatisticPrintOptions printOptions() const;

  fw::ProgramShell& shell_;
  const common::ProgramContext& program_;
  std::unique_ptr<output::ReportRunContext> ctx_;
  std::unique_ptr<ListRunPlace> place_;
  std::unique_ptr<selection::SelectionPage> selection_;
  std::vector<std::string> mandants_;
  StatisticResult last_;
  output::ReportRun lastPrint_;
  bool running_ = false;
  bool cancel_ = false;
};

}  // namespace zev::lists
