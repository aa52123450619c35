#include "lists/StatisticFigures.h"

#include <string_view>

#include "base/StringUtil.h"

namespace zev::lists {

const char* monthAbbreviation(int month) {
  static const char* const names[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

void fillStatisticFigures(fw::ChartModel& m, const StatisticResult& r, int year, int month, bool yearStart) {
  const int column = yearStart ? 14 : month;
  const std::vector<std::string> classes = r.counts.classes();
  std::vector<std::string> shown;
  for (const std::string& k : classes) shown.push_back(trim(k).empty() ? "frei" : std::string(trim(k)));

  m.table.clear();
  std::vector<std::string> header{"Zeile"};
  header.insert(header.end(), shown.begin(), shown.end());
  header.push_back("Summe");
  m.table.push_back(header);
  for (const StatisticLine& line : statisticLines()) {
    std::vector<std::string> row;
    std::string caption = std::string(trim(line.caption));
    const std::string_view typ = line.typ;
    if (caption == "Kündigungen" || caption == "Austritte")
      caption += " " + std::to_string(typ == "071KUENJ" || typ == "081AUS1 " ? year + 1 : year);
    row.push_back(caption);
    int64_t sum = 0;
    for (const std::string& k : classes) {
      const int64_t v = r.counts.value(line.typ, k, column);
      sum += v;
      row.push_back(std::to_string(v));
    }
    row.push_back(std::to_string(sum));
    if (sum == 0 && typ != "010M    ") continue;
    m.table.push_back(std::move(row));
  }

  const std::string when = yearStart ? "Jahresanfang " + std::to_string(year)
                                     : std::string(monthAbbreviation(month)) + " " + std::to_string(year);
  fw::ChartPanel bars;
  bars.kind = fw::ChartPanel::Kind::Bars;
  bars.title = "Mitglieder je Beitragsklasse, " + when;
  bars.categories = shown;
  fw::ChartSeries members{"Mitglieder", {}};
  for (const std::string& k : classes) members.values.push_back(static_cast<double>(r.counts.value("010M    ", k, column)));
  bars.series.push_back(std::move(members));

  fw::ChartPanel line;
  line.kind = fw::ChartPanel::Kind::Line;
  line.title = "Mitglieder im Jahr " + std::to_string(year);
  // The months with figures: a month never run has none and is left out
  // rather than drawn as a fall to nought.
  fw::ChartSeries byMonth{"Mitglieder", {}};
  for (int i = 1; i <= 12; ++i) {
    const int64_t v = r.membersByMonth[static_cast<size_t>(i - 1)];
    if (v == 0 && !(i == month && !yearStart)) continue;
    line.categories.push_back(monthAbbreviation(i));
    byMonth.values.push_back(static_cast<double>(v));
  }
  line.series.push_back(std::move(byMonth));
  m.panels = {std::move(bars), std::move(line)};
  m.changed();
}

}  // namespace zev::lists
