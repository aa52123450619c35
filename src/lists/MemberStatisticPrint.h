// "Drucken" in the dialog "Statistik Mitglieder" (STATISTIK, DIALOG_65):
// the standard statistic ("MSTATIST.RRW") or its summary ("MSTATSUM.RRW")
// printed from STATISTK within the key range of the year, association and
// mandant, shown, printed or exported to a file; and the charts: the chart
// tables STKCHRT1 (this year's members, entries, exits and insured by
// class) and STKCHRT2 (the same beside the previous year's) printed with
// "STKCHRT1.RRW" or "STKCHRT2.RRW", the chart drawn as a picture by the
// window and handed to the layout as PARAM1.
//
//   StatisticPrintOptions o;  o.year = 2026;  o.printDate = today;
//   MemberStatisticPrint print(place, o);
//   auto run = print.print();
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "framework/ChartModel.h"
#include "lists/MemberListRun.h"
#include "output/ReportRuns.h"

namespace zev::lists {

struct StatisticPrintOptions {
  std::string mandant;       // header 112
  int year = 0;              // 1022
  Date printDate;            // 1040, DRU_P1
  std::string printer;       // 1050
  bool summary = false;      // 1056 "Zusammenfassung"
  bool premiumClasses = false;  // 1115 "nach Prämienklassen": the rows "…RSV"
  bool exportFile = false;   // 1043 "Exportname für Statistik"
  std::string file;          // 1045
  bool archive = false;      // 1120
  std::string archivePrinter;
  bool previousYear = false;  // 1055 "Mitglieder zum Vorjahr" (STKCHRT2)
  std::string chartPicture;   // the chart as a picture file for the layout ("" = none)
};

// One row of a chart table: a line of one class with its months.
struct StatisticChartRow {
  std::string typ, klasse, legend;
  std::array<int64_t, 12> months{}, previous{};
  int64_t sum = 0, previousSum = 0;
};

class MemberStatisticPrint {
 public:
  MemberStatisticPrint(ListRunPlace& place, StatisticPrintOptions options);

  // The standard statistic or the summary. The export without a file name
  // gives "Name Exportdatei fehlt."; every failure is shown to the person.
  Result<output::ReportRun> print();

  // Fills STKCHRT1 and STKCHRT2 in the clerk's work folder from STATISTK;
  // "Keine Daten für <Y> gefunden." when the year has none. The rows of the
  // chart chosen come back for the picture.
  Result<std::vector<StatisticChartRow>> fillCharts();
  // The picture of the chart rows: the lines of every legend summed over
  // the classes, by month (with the previous year's beside them).
  fw::ChartModel chartFigures(const std::vector<StatisticChartRow>& rows) const;
  // Prints the chart table chosen ("STKCHRT1.RRW" or "STKCHRT2.RRW").
  Result<output::ReportRun> printChart();

  std::filesystem::path chartTable(int which) const;
  // The key range of the year: year + association + mandant + "00N".
  std::string keyRange() const;

 private:
  Result<output::FieldValues> outputValues() const;
  std::string statisticFileDate() const;

  ListRunPlace& place_;
  StatisticPrintOptions o_;
};

}  // namespace zev::lists
