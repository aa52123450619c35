// The figures of a member statistic run as the dialog "Statistik Mitglieder"
// shows them: a table of every line by dues class for the run's month (or
// the year start) with the sum of all classes, bars of the members per
// class and a line of the members over the months of the year.
//
//   fw::ChartModel m;
//   fillStatisticFigures(m, result, 2026, 3, false);
#pragma once

#include "framework/ChartModel.h"
#include "lists/MemberStatisticRun.h"

namespace zev::lists {

// `month` 1..12 of the run; `yearStart` for the year-start run (the column
// WERT14). Lines without any count in the run's column are left out of the
// table, except the members.
void fillStatisticFigures(fw::ChartModel& m, const StatisticResult& r, int year, int month, bool yearStart);

// "Jan" .. "Dez".
const char* monthAbbreviation(int month);

}  // namespace zev::lists
