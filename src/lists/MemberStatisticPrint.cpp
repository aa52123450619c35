#include "lists/MemberStatisticPrint.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "data/WorkTable.h"
#include "lists/MemberStatisticRun.h"
#include "lists/StatisticFigures.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"

namespace zev::lists {
namespace {

namespace fs = std::filesystem;
using xbase::WorkArea;

std::string column(const char* name, int c) {
  char text[12];
  std::snprintf(text, sizeof text, "%s%02d", name, c);
  return text;
}

std::vector<xbase::FieldDef> chartFields() {
  std::vector<xbase::FieldDef> f = {{"JAHR", 'C', 4, 0, 0}, {"TYP", 'C', 8, 0, 0}, {"BKLASSE", 'C', 5, 0, 0},
                                    {"VEREIN", 'C', 3, 0, 0}};
  for (int c = 1; c <= 12; ++c) f.push_back({column("WERT", c), 'N', 6, 0, 0});
  for (int c = 1; c <= 12; ++c) f.push_back({column("VJAHR", c), 'N', 6, 0, 0});
  f.push_back({"GESAMT", 'N', 6, 0, 0});
  f.push_back({"VJAHRSUM", 'N', 6, 0, 0});
  f.push_back({"LEGENDE", 'C', 35, 0, 0});
  return f;
}

// The lines of the chart and their legends.
struct ChartLine {
  const char* typ;
  const char* legend;
};
constexpr ChartLine kChartLines[] = {{"010M    ", "Mitglieder "},
                                     {"020NEU  ", "Neuaufnahmen "},
                                     {"080AUS  ", "Austritte "},
                                     {"040RTS  ", "Mitglieder mit RSV "}};

int64_t number(WorkArea& a, const std::string& field) {
  auto v = a.getDecimal(field);
  return v.isOk() ? v->rescaled(0).units() : 0;
}

}  // namespace

MemberStatisticPrint::MemberStatisticPrint(ListRunPlace& place, StatisticPrintOptions options)
    : place_(place), o_(std::move(options)) {}

std::string MemberStatisticPrint::keyRange() const {
  return std::to_string(o_.year) + MemberStatisticRun::plzIndexOf(place_.facts.cVnr, o_.mandant, o_.premiumClasses);
}

fs::path MemberStatisticPrint::chartTable(int which) const {
  return place_.ctx.jobDir() / (which == 2 ? "STKCHRT2.DBF" : "STKCHRT1.DBF");
}

std::string MemberStatisticPrint::statisticFileDate() const {
  struct stat st {};
  const fs::path file = place_.dataDir / "STATISTK.DBF";
  if (::stat(file.c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  return Date::fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).toGerman();
}

Result<output::FieldValues> MemberStatisticPrint::outputValues() const {
  std::string code = "D", outFile;
  std::string printer = o_.printer;
  if (o_.exportFile) {
    const std::string name(trim(o_.file));
    if (name.empty())
      return Status::invalid(o_.premiumClasses ? "Name Exportdatei (*.XLS) fehlt." : "Name Exportdatei fehlt.");
    ZEV_ASSIGN_OR_RETURN(fs::path target, output::resolveExportTarget(place_.ctx.platform(), place_.dataDir, name));
    const output::ExportOutput eo = output::exportOutputOf(target.string());
    // A PDF is printed; every other file gets the statistic's export.
    code = eo.cOutput == "A" ? "W" : eo.cOutput;
    if (code != "W") printer = eo.cPrinter;
    outFile = target.string();
  }
  return output::FieldValues{{"RI_PRINTER", code}, {"RI_WPTR", printer}, {"RI_OUTFILE", outFile}};
}

Result<output::ReportRun> MemberStatisticPrint::print() {
  auto chosen = outputValues();
  if (!chosen) {
    place_.session.ui().info("Hinweis", chosen.status().message());
    return chosen.status();
  }
  const output::FieldValues& out = *chosen;
  output::ReportRequest req;
  req.report = o_.summary && !o_.premiumClasses ? "MSTATSUM.RRW" : "MSTATIST.RRW";
  const std::string range = keyRange();
  req.values = {{"RI_MASTER", (place_.dataDir / "STATISTK.DBF").string()},
                {"RI_MINDEX", (place_.dataDir / "STATISTK.CDX").string() + ",,IJHSTATI"},
                {"RI_SCOPE", "O"},
                {"RI_LOSCOPE", range},
                {"RI_HISCOPE", range},
                {"VEREIN", place_.facts.cVnr + o_.mandant},
                {"DRU_P1", o_.printDate.toGerman()},
                {"DRU_P2", statisticFileDate()},
                {"PARAM1", std::to_string(o_.year)}};
  req.values.insert(req.values.end(), out.begin(), out.end());
  req.archive = o_.archive;
  req.archivePrinter = o_.archivePrinter;
  req.belegart = "Statistik";
  req.druckdatum = "@DRU " + o_.printDate.toGerman() + " @E";
  return output::runReport(place_.ctx, req);
}

Result<std::vector<StatisticChartRow>> MemberStatisticPrint::fillCharts() {
  // Read the year's and the previous year's lines.
  const std::string index = MemberStatisticRun::plzIndexOf(place_.facts.cVnr, o_.mandant);
  std::vector<StatisticChartRow> rows;
  std::map<std::pair<std::string, std::string>, StatisticChartRow> previous;
  {
    data::SharedTable::Ptr table = data::SharedTable::open(place_.session, (place_.dataDir / "STATISTK").string());
    if (!table || !table->lOK || !table->area()) return Status::notFound("STATISTK.DBF");
    WorkArea* st = table->area();
    auto kept = std::make_unique<data::KeptPosition>(*st);  // given back before the table
    Status order = st->setOrder("IJHSTATI");
    for (int y : {o_.year, o_.year - 1}) {
      for (const ChartLine& line : kChartLines) {
        if (!order.isOk()) break;
        const std::string prefix = std::to_string(y) + index + line.typ;
        auto found = st->seek(xbase::SeekKey::ofText(utf8ToCp850(prefix)));
        if (!found.isOk()) {
          order = found.status();
          break;
        }
        for (Status s = Status::ok(); *found && s.isOk() && !st->eof(); s = st->skip()) {
          auto raw = st->getRaw("JH");
          auto pi = st->getRaw("PLZINDEX");
          auto typ = st->getRaw("TYP");
          if (!raw.isOk() || !pi.isOk() || !typ.isOk() || *raw + *pi + *typ != prefix) break;
          StatisticChartRow row;
          row.typ = line.typ;
          auto klasse = st->getText("BCLASS");
          row.klasse = klasse.isOk() ? *klasse : std::string();
          for (int c = 1; c <= 12; ++c) row.months[static_cast<size_t>(c - 1)] = number(*st, column("WERT", c));
          row.sum = number(*st, "WERT13");
          if (y == o_.year) {
            row.legend = line.legend + std::to_string(y);
            rows.push_back(row);
          } else {
            previous[{row.typ, row.klasse}] = row;
          }
        }
      }
    }
    kept.reset();
    table->release();
    ZEV_RETURN_IF_ERROR(order);
  }
  if (rows.empty()) return Status::notFound("Keine Daten für " + std::to_string(o_.year) + " gefunden.");
  for (auto& row : rows) {
    auto it = previous.find({row.typ, row.klasse});
    if (it == previous.end()) continue;
    row.previous = it->second.months;
    row.previousSum = it->second.sum;
  }
  // Both tables anew in the clerk's work folder.
  for (int which : {1, 2}) {
    const fs::path file = chartTable(which);
    Status why;
    if (data::WorkTable::createLocal(place_.session, file.string(), chartFields(), {}, place_.idle, &why) != 0)
      return Status::ioError(file.stem().string() + ".DBF kann nicht erstellt werden." +
                             (why.isOk() ? std::string() : " " + why.message()));
    xbase::OpenOptions own;
    own.exclusive = true;
    own.openStructuralIndex = false;
    ZEV_ASSIGN_OR_RETURN(WorkArea * a, place_.session.env().open(file, own));
    Status s = Status::ok();
    for (const auto& row : rows) {
      const std::string legend =
          which == 1 ? row.legend
                     : std::string(row.legend, 0, row.legend.size() - 4) + std::to_string(o_.year - 1) + " zu " +
                           std::to_string(o_.year);
      if (s.isOk()) s = a->appendBlank();
      if (s.isOk()) s = a->putText("JAHR", std::to_string(o_.year));
      if (s.isOk()) s = a->putText("TYP", row.typ);
      if (s.isOk()) s = a->putText("BKLASSE", row.klasse);
      if (s.isOk()) s = a->putText("VEREIN", place_.facts.cVnr + o_.mandant);
      for (int c = 1; c <= 12 && s.isOk(); ++c)
        s = a->putDecimal(column("WERT", c), Decimal(row.months[static_cast<size_t>(c - 1)], 0));
      if (s.isOk()) s = a->putDecimal("GESAMT", Decimal(row.sum, 0));
      if (which == 2) {
        for (int c = 1; c <= 12 && s.isOk(); ++c)
          s = a->putDecimal(column("VJAHR", c), Decimal(row.previous[static_cast<size_t>(c - 1)], 0));
        if (s.isOk()) s = a->putDecimal("VJAHRSUM", Decimal(row.previousSum, 0));
      }
      if (s.isOk()) s = a->putText("LEGENDE", legend);
      if (s.isOk()) s = a->flush();
    }
    Status closed = place_.session.env().close(a);
    ZEV_RETURN_IF_ERROR(s);
    ZEV_RETURN_IF_ERROR(closed);
  }
  return rows;
}

fw::ChartModel MemberStatisticPrint::chartFigures(const std::vector<StatisticChartRow>& rows) const {
  // The legends in the order of the lines, summed over the classes.
  struct Sum {
    std::string legend;
    std::array<int64_t, 12> months{}, previous{};
  };
  std::vector<Sum> sums;
  for (const ChartLine& line : kChartLines) {
    Sum s;
    bool any = false;
    for (const auto& row : rows) {
      if (row.typ != line.typ) continue;
      any = true;
      s.legend = row.legend;
      for (size_t i = 0; i < 12; ++i) {
        s.months[i] += row.months[i];
        s.previous[i] += row.previous[i];
      }
    }
    if (any) sums.push_back(s);
  }
  fw::ChartModel m;
  std::vector<std::string> months;
  for (int c = 1; c <= 12; ++c) months.push_back(monthAbbreviation(c));
  m.table.push_back({"Zeile"});
  for (const auto& name : months) m.table[0].push_back(name);
  fw::ChartPanel stock{fw::ChartPanel::Kind::Line, "Mitglieder " + std::to_string(o_.year), months, {}};
  fw::ChartPanel moves{fw::ChartPanel::Kind::Bars, "Neuaufnahmen und Austritte " + std::to_string(o_.year), months,
                       {}};
  auto series = [](const std::string& name, const std::array<int64_t, 12>& v) {
    fw::ChartSeries s{name, {}};
    for (int64_t x : v) s.values.push_back(static_cast<double>(x));
    return s;
  };
  const std::string previousYear = std::to_string(o_.year - 1);
  // The stock of this year up to the last month run: months not run yet
  // hold no members and would draw the line down to nothing.
  size_t run = 0;
  for (const Sum& s : sums)
    if (s.legend.rfind("Mitglieder", 0) == 0)
      for (size_t i = 0; i < 12; ++i)
        if (s.months[i] != 0) run = std::max(run, i + 1);
  for (const Sum& s : sums) {
    std::vector<std::string> row{s.legend};
    for (int64_t x : s.months) row.push_back(std::to_string(x));
    m.table.push_back(row);
    const bool isStock = s.legend.rfind("Mitglieder", 0) == 0;
    fw::ChartPanel& panel = isStock ? stock : moves;
    panel.series.push_back(series(s.legend, s.months));
    if (isStock) panel.series.back().values.resize(run);
    if (o_.previousYear) {
      const std::string before = std::string(s.legend, 0, s.legend.size() - 4) + previousYear;
      panel.series.push_back(series(before, s.previous));
      std::vector<std::string> prow{before};
      for (int64_t x : s.previous) prow.push_back(std::to_string(x));
      m.table.push_back(prow);
    }
  }
  if (!stock.series.empty()) m.panels.push_back(stock);
  if (!moves.series.empty()) m.panels.push_back(moves);
  return m;
}

Result<output::ReportRun> MemberStatisticPrint::printChart() {
  auto chosen = outputValues();
  if (!chosen) {
    place_.session.ui().info("Hinweis", chosen.status().message());
    return chosen.status();
  }
  const output::FieldValues& out = *chosen;
  output::ReportRequest req;
  const int which = o_.previousYear ? 2 : 1;
  req.report = which == 2 ? "STKCHRT2.RRW" : "STKCHRT1.RRW";
  req.values = {{"RI_MASTER", chartTable(which).string()},
                {"RI_MINDEX", ""},
                {"VEREIN", place_.facts.cVnr + o_.mandant},
                {"DRU_P1", o_.printDate.toGerman()},
                {"DRU_P2", statisticFileDate()},
                {"PARAM1", o_.chartPicture},
                {"PARAM2", std::to_string(o_.year)}};
  req.values.insert(req.values.end(), out.begin(), out.end());
  req.archive = o_.archive;
  req.archivePrinter = o_.archivePrinter;
  req.belegart = "Statistik";
  req.druckdatum = "@DRU " + o_.printDate.toGerman() + " @E";
  return output::runReport(place_.ctx, req);
}

}  // namespace zev::lists
