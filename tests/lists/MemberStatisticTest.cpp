// The member statistic as the office runs it month by month on a data set
// whose members join, give notice and leave in the months of 2026: the
// figures written to STATISTK agree with counts made here from the
// members' dates, running a month again changes nothing, other months keep
// their figures, and February follows the Gregorian calendar.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ListSession.h"
#include "framework/ChartModel.h"
#include "lists/MemberStatisticPrint.h"
#include "lists/MemberStatisticRun.h"
#include "lists/StatisticFigures.h"
#include "output/WorkstationReportContext.h"
#include "support/FileText.h"
#include "support/PdfText.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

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

// Consultations of the office: place ("RBST"), reason ("RBGR"), day.
struct StatConsultation {
  Date day;
  std::string place, reason;
};
const std::vector<StatConsultation> kConsultations = {
    {d(2026, 1, 15), "01", "MIE"},  {d(2026, 3, 2), "01", "BK"},   {d(2026, 3, 20), "02", "MIE"},
    {d(2026, 3, 31), "02", ""},     // no reason given
    {d(2026, 7, 1), "99", "MIE"},   // a place the table does not know: only its reason counts
    {d(2026, 5, 5), "01", "XYZ"},   // a reason the table does not know
    {d(2025, 12, 31), "01", "MIE"}, {d(2027, 1, 1), "02", "MIE"},  // other years
};
const std::vector<std::string> kPlaces = {"01", "02"}, kReasons = {"MIE", "BK"};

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
  auto tab = session.env().open(data / "TABELLE.DBF");
  auto cons = session.env().open(data / "BERATUNG.DBF");
  ASSERT_TRUE(tab.isOk() && cons.isOk());
  for (const auto& [typ, codes] : {std::pair{"RBST", kPlaces}, std::pair{"RBGR", kReasons}})
    for (const std::string& code : codes) {
      ZEV_ASSERT_OK((*tab)->appendBlank());
      ZEV_ASSERT_OK((*tab)->putText("TYP", typ));
      ZEV_ASSERT_OK((*tab)->putText("TABNR", code));
      ZEV_ASSERT_OK((*tab)->putText("TABTEXT", std::string(typ) + " " + code));
      ZEV_ASSERT_OK((*tab)->flush());
    }
  for (const StatConsultation& c : kConsultations) {
    ZEV_ASSERT_OK((*cons)->appendBlank());
    ZEV_ASSERT_OK((*cons)->putText("MITGNR", "2000009"));
    ZEV_ASSERT_OK((*cons)->putDate("BDATUM", c.day));
    ZEV_ASSERT_OK((*cons)->putText("BSTELLE", c.place));
    ZEV_ASSERT_OK((*cons)->putText("BGRUND", c.reason));
    ZEV_ASSERT_OK((*cons)->flush());
  }
  ZEV_ASSERT_OK(session.env().closeAll());
}

// STATISTK as stored: (TYP, BCLASS) -> WERT01..WERT14, and the captions.
struct StoredStatistic {
  std::map<std::pair<std::string, std::string>, std::vector<int>> values;
  std::map<std::pair<std::string, std::string>, std::string> captions;
};

// `jh` and `index` ("" = every year, every association part) pick the rows.
StoredStatistic readStatistic(const fs::path& table, const std::string& jh = {}, const std::string& index = {}) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  StoredStatistic out;
  auto a = session.env().open(table, readOnly);
  EXPECT_TRUE(a.isOk());
  if (!a.isOk()) return out;
  for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip()) {
    if (!jh.empty() && *(*a)->getRaw("JH") != jh) continue;
    if (!index.empty() && *(*a)->getRaw("PLZINDEX") != index) continue;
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
int stockOf(const std::string& klasse, int month, bool (*also)(const StatMember&), int year = 2026) {
  const Date first = d(year, month, 1), last = first.endOfMonth();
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
  lists::StatisticResult runMonth(int month, int year = 2026) {
    StatisticOptions o;
    o.year = year;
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

// The consultations of the year by advice place and by reason, month by
// month, counted here from the office's consultations of 2026 with the codes
// the table knows; when no consultation is left the lines go again.
TEST_F(MemberStatistic, ConsultationsAreCountedByPlaceAndReasonPerMonth) {
  ASSERT_TRUE(runMonth(3).ok());
  auto stored = readStatistic(s.w.table("STATISTK"), "2026");
  struct Line {
    const char* typ;
    const std::vector<std::string>* codes;
    std::string StatConsultation::*code;
  };
  for (const Line& line : {Line{"125RBRT ", &kPlaces, &StatConsultation::place},
                           Line{"126RBRG ", &kReasons, &StatConsultation::reason}})
    for (const std::string& code : *line.codes) {
      SCOPED_TRACE(std::string(line.typ) + code);
      std::vector<int> expected(14, 0);
      for (const StatConsultation& c : kConsultations)
        if (c.day.year() == 2026 && c.*line.code == code) {
          ++expected[static_cast<size_t>(c.day.month() - 1)];
          ++expected[12];
        }
      auto it = stored.values.find({line.typ, code});
      ASSERT_NE(it, stored.values.end());
      EXPECT_EQ(it->second, expected);
    }
  EXPECT_EQ(stored.values.count({"125RBRT ", "99"}), 0u) << "a place the table does not know";
  EXPECT_EQ(stored.values.count({"126RBRG ", "XYZ"}), 0u) << "a reason the table does not know";
  EXPECT_EQ(stored.values.count({"126RBRG ", ""}), 0u) << "no reason given";
  EXPECT_EQ(stored.captions.at({"125RBRT ", "01"}), "Beratungen");
  EXPECT_EQ(stored.captions.at({"126RBRG ", "BK"}), "Beratungsgrund");

  {  // Every consultation removed.
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto cons = session.env().open(s.w.table("BERATUNG"));
    ASSERT_TRUE(cons.isOk());
    for (Status st = (*cons)->goTop(); st.isOk() && !(*cons)->eof(); st = (*cons)->skip()) {
      ZEV_ASSERT_OK((*cons)->lockCurrent());
      ZEV_ASSERT_OK((*cons)->deleteRecord());
    }
    ZEV_ASSERT_OK(session.env().closeAll());
  }
  ASSERT_TRUE(runMonth(4).ok());
  stored = readStatistic(s.w.table("STATISTK"), "2026");
  for (const auto& [key, v] : stored.values) {
    EXPECT_NE(key.first, "125RBRT ") << key.second;
    EXPECT_NE(key.first, "126RBRG ") << key.second;
  }
}

// "Statistik fürs Jahr neu erstellen" in March 2026: a clerk who stops at
// the question about the unknown class keeps the year as it was, figures
// of other mandants and years untouched; run through, the year start and
// January to March are counted anew, a wrong February figure is gone.
TEST_F(MemberStatistic, RebuildingTheYearReplacesItsRowsOnlyWhenEveryMonthWasCounted) {
  ASSERT_TRUE(runMonth(3).ok());
  const fs::path table = s.w.table("STATISTK");
  const std::string index = MemberStatisticRun::plzIndexOf(place->facts.cVnr, "");
  const std::string otherMandant = MemberStatisticRun::plzIndexOf(place->facts.cVnr, "7");
  {
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto st = session.env().open(table);
    ASSERT_TRUE(st.isOk());
    ZEV_ASSERT_OK((*st)->setOrder("IJHSTATI"));
    auto found = (*st)->seek(xbase::SeekKey::ofText("2026" + index + "010M    A "));
    ASSERT_TRUE(found.isOk() && *found);
    ZEV_ASSERT_OK((*st)->lockCurrent());
    ZEV_ASSERT_OK((*st)->putDecimal("WERT02", Decimal(999, 0)));  // a wrong figure of an earlier run
    ZEV_ASSERT_OK((*st)->flush());
    struct Row { const char* jh; std::string index; int jan; };
    for (const Row& r : {Row{"2026", otherMandant, 5}, Row{"2025", index, 7}}) {
      ZEV_ASSERT_OK((*st)->appendBlank());
      ZEV_ASSERT_OK((*st)->putText("JH", r.jh));
      ZEV_ASSERT_OK((*st)->putText("PLZINDEX", r.index));
      ZEV_ASSERT_OK((*st)->putText("TYP", "010M    "));
      ZEV_ASSERT_OK((*st)->putText("BCLASS", "A"));
      ZEV_ASSERT_OK((*st)->putDecimal("WERT01", Decimal(r.jan, 0)));
      ZEV_ASSERT_OK((*st)->flush());
    }
    ZEV_ASSERT_OK(session.env().closeAll());
  }
  const std::string before = fileText(table);
  StatisticOptions o;
  o.year = 2026;
  s.w.ui.answer(fw::Answer::Cancel, "Unbekannte Beitragsklasse Q ");
  s.w.ui.expectMessage("Abruch Statistik für Monat 01");
  {
    MemberStatisticRun run(*place, o);
    EXPECT_FALSE(run.rebuild(3).ok());
  }
  EXPECT_EQ(fileText(table), before) << "the stopped rebuild changed STATISTK";

  s.w.ui.answer(fw::Answer::Ok, "Unbekannte Beitragsklasse Q ");
  s.w.ui.expectMessage("Statistik für 2026 neu erstellt");
  {
    MemberStatisticRun run(*place, o);
    ASSERT_TRUE(run.rebuild(3).ok());
  }
  s.w.ui.verifyAllAnswersUsed();
  const auto year = readStatistic(table, "2026", index);
  const Date newYear = d(2026, 1, 1);
  for (const std::string k : {"A", "E", "F", " frei"}) {
    SCOPED_TRACE("Klasse " + k);
    const auto& members = year.values.at({"010M    ", k});
    for (int month = 1; month <= 12; ++month)
      EXPECT_EQ(members[static_cast<size_t>(month - 1)], month <= 3 ? stockOf(k, month, nullptr) : 0) << month;
    int atStart = 0;
    for (const auto& x : kMembers)
      if ((x.klasse.empty() ? " frei" : x.klasse) == k && !(x.aufndat > newYear) &&
          (x.endem.isEmpty() || !(x.endem < newYear)))
        ++atStart;
    EXPECT_EQ(members[13], atStart) << "the year start";
    int entries = 0;
    for (int month = 1; month <= 12; ++month) entries += movedIn(k, month, &StatMember::aufndat);
    auto neu = year.values.find({"020NEU  ", k});
    EXPECT_EQ(neu == year.values.end() ? 0 : neu->second[12], entries);
  }
  EXPECT_EQ(year.values.at({"010M    ", "A"})[1], stockOf("A", 2, nullptr)) << "the wrong February figure stayed";
  EXPECT_EQ(year.values.count({"125RBRT ", "01"}), 1u) << "the consultations are part of the year";
  EXPECT_EQ(readStatistic(table, "2026", otherMandant).values.at({"010M    ", "A"})[0], 5) << "another mandant";
  EXPECT_EQ(readStatistic(table, "2025", index).values.at({"010M    ", "A"})[0], 7) << "last year";
}

// "nach Prämienklassen": an insured member with the flag RECHTS counts
// under his dues class and premium class, with the expected income of the
// class (dues valid at the month's end + premium); one with the premium
// class "*" is left out; the rows end in "RSV" and the member statistic's
// rows are not touched.
TEST_F(MemberStatistic, PremiumClassesSplitTheInsuredAndCarryTheExpectedIncome) {
  {
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto m = session.env().open(s.w.table("MITGLIED"));
    auto rs = session.env().open(s.w.table("RECHTSCH"));
    auto dues = session.env().open(s.w.table("BEITRAG"));
    ASSERT_TRUE(m.isOk() && rs.isOk() && dues.isOk());
    struct Insured { const char* nr; const char* klasse; const char* pkl; };
    for (const Insured& x : {Insured{"2000009", "G", "P1"}, Insured{"2000010", "A", "*"}}) {
      for (Status st = (*m)->goTop(); st.isOk() && !(*m)->eof(); st = (*m)->skip())
        if (std::string(trim(*(*m)->getText("MITGNR"))) == x.nr) {
          ZEV_ASSERT_OK((*m)->lockCurrent());
          ZEV_ASSERT_OK((*m)->putText("BEITART", x.klasse));
          ZEV_ASSERT_OK((*m)->putLogical("RECHTS", true));
          ZEV_ASSERT_OK((*m)->flush());
        }
      for (Status st = (*rs)->goTop(); st.isOk() && !(*rs)->eof(); st = (*rs)->skip())
        if (std::string(trim(*(*rs)->getText("MITGNR"))) == x.nr) {
          ZEV_ASSERT_OK((*rs)->lockCurrent());
          ZEV_ASSERT_OK((*rs)->putText("PKL", x.pkl));
          ZEV_ASSERT_OK((*rs)->flush());
        }
    }
    struct Amount { const char* art; const char* klasse; Date from; int euros; };
    for (const Amount& a : {Amount{"B", "G", d(2020, 1, 1), 10}, Amount{"B", "G", d(2026, 7, 1), 12},
                            Amount{"R", "P1", d(2020, 1, 1), 3}}) {
      ZEV_ASSERT_OK((*dues)->appendBlank());
      ZEV_ASSERT_OK((*dues)->putText("ART", a.art));
      ZEV_ASSERT_OK((*dues)->putText("KLASSE", a.klasse));
      ZEV_ASSERT_OK((*dues)->putDate("GUELTIGVON", a.from));
      ZEV_ASSERT_OK((*dues)->putDecimal("BETRAG", Decimal(a.euros * 100, 2)));
      ZEV_ASSERT_OK((*dues)->flush());
    }
    ZEV_ASSERT_OK(session.env().closeAll());
  }
  StatisticOptions o;
  o.year = 2026;
  o.month = 3;
  o.premiumClasses = true;
  s.w.ui.answer(fw::Answer::Ok, "Unbekannte Beitragsklasse Q , Mitgl.Nr.: 2000011");
  {
    MemberStatisticRun run(*place, o);
    EXPECT_EQ(run.plzIndex().substr(3), "RSV");
    ASSERT_TRUE(run.start().ok());
  }
  const fs::path table = s.w.table("STATISTK");
  const std::string rsv = MemberStatisticRun::plzIndexOf(place->facts.cVnr, "", true);
  const auto stored = readStatistic(table, "2026", rsv);
  EXPECT_EQ(stored.values.at({"010M    ", "G P1"})[2], 1) << "2000009 under dues and premium class";
  EXPECT_EQ(stored.values.at({"050ESOLL", "G P1"})[2], 13) << "10 of dues valid in March + 3 of premium";
  // 2000009 moved to "G", 2000010 ("*") left out.
  EXPECT_EQ(stored.values.at({"010M    ", "A"})[2], stockOf("A", 3, nullptr) - 2);
  EXPECT_EQ(stored.values.at({"030AUS  ", "A"})[2], movedIn("A", 3, &StatMember::endem) - 1);
  EXPECT_EQ(stored.captions.at({"031AUS1 ", "E"}), "Austritte 2027");
  EXPECT_TRUE(readStatistic(table, "2026", MemberStatisticRun::plzIndexOf(place->facts.cVnr, "")).values.empty())
      << "the member statistic's rows are not written by the premium classes";

  lists::StatisticPrintOptions print;
  print.year = 2026;
  print.premiumClasses = true;
  print.exportFile = true;
  EXPECT_EQ(lists::MemberStatisticPrint(*place, print).keyRange(), "2026" + rsv);
  s.w.ui.expectMessage("Name Exportdatei (*.XLS) fehlt.");
  EXPECT_FALSE(lists::MemberStatisticPrint(*place, print).print().isOk());
  s.w.ui.verifyAllAnswersUsed();
}

TEST(StatisticRebuild, RunsUpToTodaysMonthInTheCurrentYearAndAllMonthsOfAPastOne) {
  struct Case { int year; int expected; };
  const Date today = d(2026, 3, 10);
  for (const Case& c : {Case{2025, 12}, Case{2026, 3}, Case{2027, 0}, Case{2000, 12}})
    EXPECT_EQ(MemberStatisticRun::monthsToRebuild(c.year, today), c.expected) << c.year;
}

// "Drucken" with the real report runtime: the standard statistic and its
// summary as PDF, the statistic export as a file, the chart tables of the
// year beside the previous year's and their print with the chart picture.
TEST_F(MemberStatistic, ThePrintsShowTheYearsFiguresAndTheChartTablesHoldTheLines) {
  ASSERT_TRUE(runMonth(3, 2025).ok());
  ASSERT_TRUE(runMonth(1).ok());
  ASSERT_TRUE(runMonth(3).ok());
  for (const char* l : {"MSTATIST.RRW", "MSTATSUM.RRW", "STKCHRT1.RRW", "STKCHRT2.RRW"})
    fs::copy_file(fs::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / l, s.w.data() / l,
                  fs::copy_options::overwrite_existing);
  ctx->runtime = fs::absolute(programPath("zevreport"));
  ctx->runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
  auto finished = [&](const Result<output::ReportRun>& run) {
    EXPECT_TRUE(run.isOk()) << (run.isOk() ? "" : run.status().message());
    if (!run.isOk() || run->pid <= 0) return false;
    auto rc = s.w.platform.waitProcess(run->pid);
    return rc.isOk() && *rc == 0;
  };
  int inMarch = 0;
  for (const std::string k : {"A", "E", "F", " frei"}) inMarch += stockOf(k, 3, nullptr);
  const Date printDate = d(2026, 4, 2);

  struct Case {
    bool summary;
    const char* file;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {false, "statistik.pdf", {"Mitgliederstatistik", "02.04.2026", "Austritte 2026", "Beratungen", "frei"}},
      {true, "summen.pdf", {"Mitgliederstatistik (Zusammenfassung)", "Neuaufnahmen", "Kündigungen 2026"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    lists::StatisticPrintOptions o;
    o.year = 2026;
    o.printDate = printDate;
    o.summary = c.summary;
    o.exportFile = true;
    o.file = (s.out / c.file).string();
    ASSERT_TRUE(finished(lists::MemberStatisticPrint(*place, o).print()));
    const std::string text = pdfText(s.out / c.file);
    for (const std::string& t : c.shown) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    EXPECT_EQ(c.summary, text.find("frei") == std::string::npos) << "the summary shows no classes";
    keepPdfPictures(s.out / c.file, c.summary ? "statistics-summary" : "statistics-print");
  }

  // The statistic export: the members' line sum of March in its column
  // (year start, January, February, March).
  lists::StatisticPrintOptions o;
  o.year = 2026;
  o.printDate = printDate;
  o.exportFile = true;
  o.file = (s.out / "statistik.csv").string();
  ASSERT_TRUE(finished(lists::MemberStatisticPrint(*place, o).print()));
  const std::string csv = fileText(s.out / "statistik.csv");
  const size_t members = csv.find("Mitglieder\r\n");
  ASSERT_NE(members, std::string::npos) << csv;
  const size_t sum = csv.find("Summe;", members);
  ASSERT_NE(sum, std::string::npos) << csv;
  std::vector<std::string> cells = split(csv.substr(sum, csv.find("\r\n", sum) - sum), ';');
  ASSERT_GE(cells.size(), 5u) << csv;
  EXPECT_EQ(cells[4], std::to_string(inMarch)) << csv;

  // Without a file name nothing is started.
  o.file.clear();
  s.w.ui.expectMessage("Name Exportdatei fehlt.");
  EXPECT_FALSE(lists::MemberStatisticPrint(*place, o).print().isOk());

  // The chart tables: the four lines by class, 2026 beside 2025.
  o.exportFile = false;
  o.year = 2030;
  auto none = lists::MemberStatisticPrint(*place, o).fillCharts();
  ASSERT_FALSE(none.isOk());
  EXPECT_EQ(none.status().message(), "Keine Daten für 2030 gefunden.");
  o.year = 2026;
  o.previousYear = true;
  lists::MemberStatisticPrint charts(*place, o);
  auto rows = charts.fillCharts();
  ASSERT_TRUE(rows.isOk()) << rows.status().message();
  std::set<std::string> legends;
  for (const auto& r : *rows) legends.insert(r.legend);
  EXPECT_EQ(legends, (std::set<std::string>{"Mitglieder 2026", "Neuaufnahmen 2026", "Austritte 2026",
                                            "Mitglieder mit RSV 2026"}));
  {
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto t2 = session.env().open(charts.chartTable(2));
    ASSERT_TRUE(t2.isOk());
    int seen = 0;
    for (Status st = (*t2)->goTop(); st.isOk() && !(*t2)->eof(); st = (*t2)->skip()) {
      if (*(*t2)->getRaw("TYP") != "010M    ") continue;
      const std::string k(trimRight(*(*t2)->getRaw("BKLASSE")));
      SCOPED_TRACE("Klasse " + k);
      ++seen;
      EXPECT_EQ((*t2)->getDecimal("WERT03")->units(), stockOf(k, 3, nullptr));
      EXPECT_EQ((*t2)->getDecimal("VJAHR03")->units(), stockOf(k, 3, nullptr, 2025));
      EXPECT_EQ(std::string(trimRight(*(*t2)->getText("LEGENDE"))), "Mitglieder 2025 zu 2026");
    }
    EXPECT_EQ(seen, 4);
    ZEV_ASSERT_OK(session.env().closeAll());
  }
  fw::ChartModel figures = charts.chartFigures(*rows);
  ASSERT_FALSE(figures.panels.empty());
  EXPECT_EQ(figures.panels[0].series.at(0).name, "Mitglieder 2026");
  EXPECT_EQ(figures.panels[0].series.at(0).values.at(2), inMarch);
  EXPECT_EQ(figures.panels[0].series.at(0).values.size(), 3u) << "the months after March were not run";
  EXPECT_EQ(figures.panels[0].series.at(1).name, "Mitglieder 2025");
  EXPECT_EQ(figures.panels[0].series.at(1).values.at(2), stockOf("A", 3, nullptr, 2025) + stockOf("E", 3, nullptr, 2025) +
                                                             stockOf("F", 3, nullptr, 2025) +
                                                             stockOf(" frei", 3, nullptr, 2025));

  // The chart print with a picture where the chart goes.
  const fs::path picture = fs::path(ZEV_SOURCE_DIR) / "docs" / "screenshots" / "statistics-dialog.png";
  for (int which : {1, 2}) {
    SCOPED_TRACE(which);
    lists::StatisticPrintOptions co = o;
    co.previousYear = which == 2;
    co.chartPicture = picture.string();
    co.exportFile = true;
    co.file = (s.out / ("grafik" + std::to_string(which) + ".pdf")).string();
    lists::MemberStatisticPrint print(*place, co);
    ASSERT_TRUE(print.fillCharts().isOk());
    ASSERT_TRUE(finished(print.printChart()));
    const std::string text = pdfText(co.file);
    EXPECT_NE(text.find(which == 2 ? "Mitglieder zum Vorjahr" : "Mitglieder laufendes Jahr"), std::string::npos)
        << text;
    EXPECT_NE(text.find(which == 2 ? "Austritte 2025 zu 2026" : "Austritte 2026"), std::string::npos) << text;
    keepPdfPictures(co.file, "statistics-chart-print-" + std::to_string(which));
  }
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
