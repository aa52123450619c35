// The member statistic as the office runs it month by month on a data set
// whose members join, give notice and leave in the months of 2026: the
// figures written to STATISTK agree with counts made here from the
// members' dates, running a month again changes nothing, other months keep
// their figures, and February follows the Gregorian calendar.
#include <gtest/gtest.h>

#include <map>

#include "ListSession.h"
#include "framework/ChartModel.h"
#include "lists/MemberStatisticRun.h"
#include "lists/StatisticFigures.h"
#include "output/WorkstationReportContext.h"
#include "support/StatusAssert.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberStatisticRun;
using lists::StatisticOptions;

struct StatMember {
  std::string nr, klasse;
  Date aufndat, kuedat, endem;
  int anzetk = 0;
  Date eintr, lsdatum;
};

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

const std::vector<StatMember> kMembers = {
    {"2000001", "A", d(2026, 1, 1), {}, {}, 1, {}, {}},                       // joins on New Year's Day
    {"2000002", "A", d(2024, 5, 10), d(2026, 1, 10), d(2026, 3, 15), 0, {}, {}},  // 3rd year, leaves in March
    {"2000003", "E", d(2023, 2, 1), {}, d(2026, 3, 20), 1, {}, {}},           // 4th year, leaves in March
    {"2000004", "E", d(2010, 6, 1), d(2026, 11, 30), d(2027, 12, 31), 0, {}, {}},  // leaves next year
    {"2000005", "F", d(2026, 3, 31), {}, {}, 2, {}, {}},                      // joins on the month's last day
    {"2000006", "F", d(2026, 4, 1), {}, {}, 0, {}, {}},                       // joins after March
    {"2000007", "", d(2000, 1, 1), {}, {}, 0, {}, {}},                        // no dues class
    {"2000008", "A", d(2000, 1, 1), d(2025, 9, 30), d(2026, 2, 28), 1, {}, {}},  // left in February
    {"2000009", "A", d(2015, 1, 1), {}, {}, 0, d(2020, 1, 1), d(2020, 2, 1)}, // insured, direct debit
    {"2000010", "A", d(2015, 1, 1), {}, d(2026, 3, 1), 0, d(2020, 1, 1), d(2020, 2, 1)},  // leaves on the 1st
    {"2000011", "Q", d(2015, 1, 1), {}, {}, 0, {}, {}},                       // a class the dues table lacks
};

void writeStatMembers(const fs::path& data) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto m = session.env().open(data / "MITGLIED.DBF");
  auto rs = session.env().open(data / "RECHTSCH.DBF");
  auto bank = session.env().open(data / "MITGBANK.DBF");
  ASSERT_TRUE(m.isOk() && rs.isOk() && bank.isOk());
  for (const StatMember& x : kMembers) {
    ZEV_ASSERT_OK((*m)->appendBlank());
    ZEV_ASSERT_OK((*m)->putText("MITGNR", x.nr));
    ZEV_ASSERT_OK((*m)->putText("NAME", "Mitglied " + x.nr));
    ZEV_ASSERT_OK((*m)->putText("BEITART", x.klasse));
    ZEV_ASSERT_OK((*m)->putDate("AUFNDAT", x.aufndat));
    ZEV_ASSERT_OK((*m)->putDate("KUEDAT", x.kuedat));
    ZEV_ASSERT_OK((*m)->putDate("ENDEM", x.endem));
    ZEV_ASSERT_OK((*m)->putDecimal("ANZETK", Decimal(x.anzetk, 0)));
    ZEV_ASSERT_OK((*m)->flush());
    if (!x.eintr.isEmpty()) {
      ZEV_ASSERT_OK((*rs)->appendBlank());
      ZEV_ASSERT_OK((*rs)->putText("MITGNR", x.nr));
      ZEV_ASSERT_OK((*rs)->putDate("EINTR", x.eintr));
      ZEV_ASSERT_OK((*rs)->flush());
    }
    if (!x.lsdatum.isEmpty()) {
      ZEV_ASSERT_OK((*bank)->appendBlank());
      ZEV_ASSERT_OK((*bank)->putText("MITGNR", x.nr));
      ZEV_ASSERT_OK((*bank)->putDate("LSDATUM", x.lsdatum));
      ZEV_ASSERT_OK((*bank)->putText("ZAHLRYMS", "1"));
      ZEV_ASSERT_OK((*bank)->flush());
    }
  }
  ZEV_ASSERT_OK(session.env().closeAll());
}

// STATISTK as stored: (TYP, BCLASS) -> WERT01..WERT14, and the captions.
struct StoredStatistic {
  std::map<std::pair<std::string, std::string>, std::vector<int>> values;
  std::map<std::pair<std::string, std::string>, std::string> captions;
};

StoredStatistic readStatistic(const fs::path& table) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  StoredStatistic out;
  auto a = session.env().open(table, readOnly);
  EXPECT_TRUE(a.isOk());
  if (!a.isOk()) return out;
  for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip()) {
    const auto key = std::make_pair(*(*a)->getRaw("TYP"), std::string(trimRight(*(*a)->getRaw("BCLASS"))));
    std::vector<int> v;
    for (int c = 1; c <= 14; ++c) {
      char f[8];
      std::snprintf(f, sizeof f, "WERT%02d", c);
      v.push_back(static_cast<int>((*a)->getDecimal(f)->units()));
    }
    out.values[key] = v;
    out.captions[key] = *(*a)->getText("ZEILENTXT");
  }
  return out;
}

// The counts made here from the members' dates, month by month.
int stockOf(const std::string& klasse, int month, bool (*also)(const StatMember&)) {
  const Date first = d(2026, month, 1), last = first.endOfMonth();
  int n = 0;
  for (const auto& x : kMembers) {
    const std::string k = x.klasse.empty() ? " frei" : x.klasse;
    if (k != klasse || x.aufndat > last || (!x.endem.isEmpty() && x.endem < first)) continue;
    if (!also || also(x)) ++n;
  }
  return n;
}
int movedIn(const std::string& klasse, int month, Date StatMember::*date, int year = 2026) {
  int n = 0;
  for (const auto& x : kMembers)
    if ((x.klasse.empty() ? " frei" : x.klasse) == klasse && !(x.*date).isEmpty() && (x.*date).year() == year &&
        (x.*date).month() == month)
      ++n;
  return n;
}

class MemberStatistic : public ::testing::Test {
 protected:
  MemberStatistic() : s({}, "zevstatistik", writeStatMembers) {
    auto& shell = dynamic_cast<fw::ProgramShell&>(s.w.app());
    data::AppData& data = shell.data();
    ctx = output::workstationReportContext(data, "01", [] {}, {});
    place = std::make_unique<lists::ListRunPlace>(lists::ListRunPlace{
        data.session(), *ctx, dynamic_cast<const common::ProgramContext&>(s.w.app()).tableFacts(),
        fs::path(data.DPFAD), ctx->workDir, "01", {}, {}});
  }
  lists::StatisticResult runMonth(int month) {
    StatisticOptions o;
    o.year = 2026;
    o.month = month;
    s.w.ui.answer(fw::Answer::Ok, "Unbekannte Beitragsklasse Q , Mitgl.Nr.: 2000011");
    MemberStatisticRun run(*place, o);
    return run.start();
  }
  ListSession s;
  std::unique_ptr<output::ReportRunContext> ctx;
  std::unique_ptr<lists::ListRunPlace> place;
};

TEST_F(MemberStatistic, MonthlyFiguresAgreeWithTheMembersDatesAndStayWhenRunAgain) {
  ASSERT_TRUE(runMonth(3).ok());
  const auto march = readStatistic(s.w.table("STATISTK"));
  ASSERT_TRUE(runMonth(3).ok());
  ASSERT_TRUE(runMonth(1).ok());
  const auto stored = readStatistic(s.w.table("STATISTK"));
  for (const auto& [key, v] : march.values) EXPECT_EQ(stored.values.at(key)[2], v[2]) << key.first << key.second;

  for (const std::string k : {"A", "E", "F", " frei"}) {
    SCOPED_TRACE("Klasse " + k);
    auto row = [&](const std::string& typ) {
      auto it = stored.values.find({typ, k});
      return it == stored.values.end() ? std::vector<int>(14, 0) : it->second;
    };
    // Stock lines: only January and March were run.
    for (int month : {1, 3}) {
      EXPECT_EQ(row("010M    ")[month - 1], stockOf(k, month, nullptr)) << month;
      EXPECT_EQ(row("050ABO  ")[month - 1], stockOf(k, month, [](const StatMember& x) { return x.anzetk > 0; }));
      EXPECT_EQ(row("040RTS  ")[month - 1], stockOf(k, month, [](const StatMember& x) { return !x.eintr.isEmpty(); }));
      EXPECT_EQ(row("030LS   ")[month - 1], stockOf(k, month, [](const StatMember& x) { return !x.lsdatum.isEmpty(); }));
    }
    EXPECT_EQ(row("010M    ")[1], 0) << "February was not run";
    EXPECT_EQ(row("010M    ")[12], 0) << "stock lines carry no sum";
    // Movement lines: every month of the year, with their sum.
    int entries = 0, exits = 0;
    for (int month = 1; month <= 12; ++month) {
      EXPECT_EQ(row("020NEU  ")[month - 1], movedIn(k, month, &StatMember::aufndat)) << month;
      EXPECT_EQ(row("080AUS  ")[month - 1], movedIn(k, month, &StatMember::endem)) << month;
      EXPECT_EQ(row("070KUEND")[month - 1], movedIn(k, month, &StatMember::kuedat)) << month;
      EXPECT_EQ(row("081AUS1 ")[month - 1], movedIn(k, month, &StatMember::endem, 2027)) << month;
      entries += movedIn(k, month, &StatMember::aufndat);
      exits += movedIn(k, month, &StatMember::endem);
    }
    EXPECT_EQ(row("020NEU  ")[12], entries);
    EXPECT_EQ(row("080AUS  ")[12], exits);
  }
  // The cases by name: joined on 01.01. also counts in the year-start column;
  // left in March after three or four years in the association.
  EXPECT_EQ(stored.values.at({"020NEU  ", "A"})[13], 1);
  EXPECT_EQ(stored.values.at({"090DAU1 ", "A"})[2], 1) << "2000002: 2024 to 2026";
  EXPECT_EQ(stored.values.at({"100DAU2 ", "E"})[2], 1) << "2000003: 2023 to 2026";
  EXPECT_EQ(stored.values.at({"120DAU4 ", "A"})[1], 1) << "2000008: 2000 to 2026, in February";
  EXPECT_EQ(stored.values.at({"010M    ", "F"})[2], 1) << "joined on 31 March";
  EXPECT_EQ(stored.values.at({"010M    ", "A"})[2], 4)
      << "2000001, 2000009, and 2000002 and 2000010 who left on the 15th and on the 1st of March";
  EXPECT_EQ(stored.values.count({"010M    ", "Q "}), 0u) << "the member of the unknown class was skipped";
  EXPECT_EQ(stored.values.count({"110DAU3 ", "A"}), 0u) << "a movement without counts is not written";
  // Captions on the first class of each line.
  EXPECT_EQ(stored.captions.at({"010M    ", " frei"}), "Mitglieder");
  EXPECT_EQ(stored.captions.at({"010M    ", "A"}), "");
  EXPECT_EQ(stored.captions.at({"081AUS1 ", "E"}), "Austritte 2027");
  EXPECT_EQ(stored.captions.at({"070KUEND", "A"}), "Kündigungen 2026");
}

// The figures the window shows after a run: the members over the months as
// the table holds them (February never run stays 0), the table of the run's
// month with its sum, and the bars per class.
TEST_F(MemberStatistic, TheFiguresOfARunShowTheMonthsRunSoFarAndTheClassesOfTheMonth) {
  ASSERT_TRUE(runMonth(1).ok());
  const lists::StatisticResult march = runMonth(3);
  ASSERT_TRUE(march.ok());
  int january = 0, inMarch = 0;
  for (const std::string k : {"A", "E", "F", " frei"}) {
    january += stockOf(k, 1, nullptr);
    inMarch += stockOf(k, 3, nullptr);
  }
  EXPECT_EQ(march.membersByMonth[0], january);
  EXPECT_EQ(march.membersByMonth[1], 0) << "February was not run";
  EXPECT_EQ(march.membersByMonth[2], inMarch);

  fw::ChartModel m;
  lists::fillStatisticFigures(m, march, 2026, 3, false);
  ASSERT_GE(m.table.size(), 2u);
  EXPECT_EQ(m.table[0].front(), "Zeile");
  EXPECT_EQ(m.table[0].back(), "Summe");
  EXPECT_EQ(m.table[1].front(), "Mitglieder");
  EXPECT_EQ(m.table[1].back(), std::to_string(inMarch));
  bool exits = false;
  for (const auto& row : m.table)
    if (row.front() == "Austritte 2026") exits = row.back() == "3";  // 2000002, 2000003, 2000010
  EXPECT_TRUE(exits) << "the exits of March are missing";
  ASSERT_EQ(m.panels.size(), 2u);
  const fw::ChartPanel& bars = m.panels[0];
  ASSERT_EQ(bars.categories.size(), bars.series.at(0).values.size());
  for (size_t i = 0; i < bars.categories.size(); ++i)
    if (bars.categories[i] == "A") EXPECT_EQ(bars.series[0].values[i], stockOf("A", 3, nullptr));
  const fw::ChartPanel& line = m.panels[1];
  EXPECT_EQ(line.categories, (std::vector<std::string>{"Jan", "Mär"})) << "February was not run";
  EXPECT_EQ(line.series.at(0).values.back(), inMarch);
  std::string problem;
  EXPECT_FALSE(m.save((s.w.dir.path() / "grafik.png").string(), &problem)) << "no window draws it";
  EXPECT_NE(problem.find("Fenster"), std::string::npos) << problem;
}

TEST(StatisticPeriod, FebruaryFollowsTheGregorianCalendarAndWrongInputIsRefused) {
  struct Case { int year; int lastDay; };
  for (const Case& c : {Case{2024, 29}, Case{2026, 28}, Case{2000, 29}, Case{2100, 28}}) {
    auto p = lists::StatisticPeriod::ofMonth(c.year, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->E, d(c.year, 2, c.lastDay)) << c.year;
    EXPECT_EQ(p->F, d(c.year, 2, 1));
    EXPECT_EQ(p->N, d(c.year + 1, 12, 31));
  }
  std::string problem;
  EXPECT_FALSE(lists::StatisticPeriod::ofMonth(2026, 13, &problem));
  EXPECT_EQ(problem, "Monatsangabe falsch !");
  EXPECT_FALSE(lists::StatisticPeriod::ofMonth(0, 3, &problem));
  EXPECT_EQ(problem, "Jahresangabe fehlt !");
  // A member who joined on 29 February 2024 is a member of February 2024.
  lists::StatisticCounts counts;
  lists::StatisticMember m;
  m.klasse = "A ";
  m.aufndat = d(2024, 2, 29);
  counts.add(m, *lists::StatisticPeriod::ofMonth(2024, 2), false);
  EXPECT_EQ(counts.value("010M    ", "A ", 2), 1);
  EXPECT_EQ(counts.value("020NEU  ", "A ", 2), 1);
}

}  // namespace
}  // namespace zev::test
