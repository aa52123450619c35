// "Statistik Mitglieder" drawn by the Qt layer: the clerk types the year and
// the month, starts the run with the keyboard and reads the figures with the
// charts beside them; "Speichern" writes the charts as a PNG picture or an
// SVG drawing; the year rebuilt and the members' chart printed. With
// ZEV_SCREENSHOT_DIR set the page "Ergebnis" is kept as
// statistics-dialog.png.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QTableWidget>

#include "common/Commands.h"
#include "framework/ChartModel.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "lists/ListSession.h"
#include "lists/MemberStatisticDialog.h"
#include "output/ReportRuns.h"
#include "output/ReportWindowRegistry.h"
#include "output/WorkstationReportContext.h"
#include "support/CommandRun.h"
#include "support/PdfText.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "support/StatusAssert.h"

namespace zev::test {
namespace {

using lists::MemberStatisticDialog;

// Types `text` into the edit over what it held, as the keyboard does.
void typeOver(QWidget* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  typeKey(edit, Qt::Key_A, {}, Qt::ControlModifier);
  typeKey(edit, Qt::Key_Backspace);
  typeText(edit, text);
}

void press(ListSession& s, gui::DialogWindow* window, int id) {
  auto* b = qobject_cast<QAbstractButton*>(window->widgetFor(id));
  ASSERT_NE(b, nullptr) << id;
  ASSERT_TRUE(b->isEnabled()) << id;
  b->setFocus();
  typeKey(b, Qt::Key_Space, QStringLiteral(" "));
  s.w.app().processPosted();
}

// Dues classes "01" and "02" in the dues table; every third member pays "02".
void twoDuesClasses(const std::filesystem::path& data) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto dues = session.env().open(data / "BEITRAG.DBF");
  auto m = session.env().open(data / "MITGLIED.DBF");
  ASSERT_TRUE(dues.isOk() && m.isOk());
  for (const char* k : {"01", "02"}) {
    ZEV_ASSERT_OK((*dues)->appendBlank());
    ZEV_ASSERT_OK((*dues)->putText("ART", "B"));
    ZEV_ASSERT_OK((*dues)->putText("KLASSE", k));
    ZEV_ASSERT_OK((*dues)->flush());
  }
  int i = 0;
  for (Status st = (*m)->goTop(); st.isOk() && !(*m)->eof(); st = (*m)->skip())
    if (++i % 3 == 0) {
      ZEV_ASSERT_OK((*m)->lockCurrent());
      ZEV_ASSERT_OK((*m)->putText("BEITART", "02"));
      ZEV_ASSERT_OK((*m)->flush());
    }
  ZEV_ASSERT_OK(session.env().closeAll());
}

// The members of the session in March 2026, counted from their dates.
int membersInMarch(const std::vector<Member>& members) {
  const Date first = Date::fromYmd(2026, 3, 1), last = Date::fromYmd(2026, 3, 31);
  int n = 0;
  for (const Member& m : members)
    if (!(m.aufndat > last) && (m.endem.isEmpty() || !(m.endem < first))) ++n;
  return n;
}

TEST(StatisticWindow, TheClerkRunsMarchReadsFiguresAndChartsAndSavesThePicture) {
  guiApp();
  const std::vector<Member> members = sessionMembers(20);
  ListSession s(members, "zevstatfenster", twoDuesClasses);
  QWidget mainWindow;
  gui::QtAppView view(s.w.app(), &mainWindow, nullptr);
  gui::QtEventLoop loop(s.w.app());
  auto* d = dynamic_cast<MemberStatisticDialog*>(s.w.app().openFunction(cmd::kStatistics));
  ASSERT_NE(d, nullptr) << "command 605 opens no statistic";
  s.w.app().processPosted();
  gui::DialogWindow* window = view.windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1280, 800);
  window->show();

  // Year and month typed, "Start" pressed with the space bar: January,
  // February and March, as the office does month by month.
  typeOver(window->widgetFor(MemberStatisticDialog::kJahr), "2026");
  for (const char* month : {"01", "02", "03"}) {
    d->setActivePage(1000);
    typeOver(window->widgetFor(MemberStatisticDialog::kMonatNr), month);
    EXPECT_EQ(d->options().year, 2026);
    EXPECT_EQ(d->options().month, std::atoi(month));
    press(s, window, MemberStatisticDialog::kStart);
    ASSERT_TRUE(d->lastResult().ok()) << month;
  }
  EXPECT_EQ(d->activePage(), MemberStatisticDialog::kErgebnisSeite) << "the figures are not shown";

  // The table: the members' line holds every class and their sum, which
  // agrees with the members' dates; the exit of 1 March is in the table.
  auto* table = window->widgetFor(MemberStatisticDialog::kErgebnis)->findChild<QTableWidget*>();
  ASSERT_NE(table, nullptr);
  auto rowOf = [&](const QString& caption) {
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 0) && table->item(r, 0)->text() == caption) return r;
    return -1;
  };
  const int expected = membersInMarch(members);
  const int last = table->columnCount() - 1;
  ASSERT_EQ(table->horizontalHeaderItem(last)->text(), "Summe");
  const int mitglieder = rowOf("Mitglieder");
  ASSERT_GE(mitglieder, 0);
  EXPECT_EQ(table->item(mitglieder, last)->text().toInt(), expected);
  const int austritte = rowOf("Austritte 2026");
  ASSERT_GE(austritte, 0) << "the exit of 01.03.2026 is missing";
  EXPECT_EQ(table->item(austritte, last)->text().toInt(), 1);

  // The charts: bars of the members per class adding up to the same count,
  // a line over the months up to March that ends on it.
  auto charts = window->widgetFor(MemberStatisticDialog::kErgebnis)->findChildren<QChartView*>();
  ASSERT_EQ(charts.size(), 2);
  auto* bars = qobject_cast<QBarSeries*>(charts[0]->chart()->series().value(0));
  ASSERT_NE(bars, nullptr);
  double barSum = 0;
  for (QBarSet* set : bars->barSets())
    for (int i = 0; i < set->count(); ++i) barSum += set->at(i);
  EXPECT_EQ(barSum, expected);
  auto* line = qobject_cast<QLineSeries*>(charts[1]->chart()->series().value(0));
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->count(), 3);
  EXPECT_EQ(line->at(2).y(), expected);
  expectReadable(window, window, "Ergebnis");
  if (auto file = screenshotFile("statistics-dialog.png")) {
    processUntil([] { return false; }, 200);
    EXPECT_TRUE(window->grab().save(QString::fromStdString(file->string())));
  }

  // "Speichern": a name not ending ".png" is refused and writes nothing; the
  // PNG opens as a picture a slide can take.
  const auto picture = s.w.dir.path() / "statistik-maerz.png";
  const auto wrong = s.w.dir.path() / "statistik.bmp";
  typeOver(window->widgetFor(MemberStatisticDialog::kBildDatei), QString::fromStdString(wrong.string()));
  s.w.ui.expectMessage("muss auf .png oder .svg enden");
  press(s, window, MemberStatisticDialog::kSpeichern);
  EXPECT_FALSE(std::filesystem::exists(wrong));
  typeOver(window->widgetFor(MemberStatisticDialog::kBildDatei), QString::fromStdString(picture.string()));
  s.w.ui.expectMessage("Grafik gespeichert");
  press(s, window, MemberStatisticDialog::kSpeichern);
  QImage saved(QString::fromStdString(picture.string()));
  ASSERT_FALSE(saved.isNull()) << "no PNG picture written";
  EXPECT_GE(saved.width(), 1000);
  if (auto file = screenshotFile("statistics-chart.png")) saved.save(QString::fromStdString(file->string()));

  // The same charts as an SVG drawing: well-formed XML (xmllint) whose root
  // is an <svg> element.
  const auto drawing = s.w.dir.path() / "statistik-maerz.svg";
  typeOver(window->widgetFor(MemberStatisticDialog::kBildDatei), QString::fromStdString(drawing.string()));
  s.w.ui.expectMessage("Grafik gespeichert");
  press(s, window, MemberStatisticDialog::kSpeichern);
  ASSERT_TRUE(std::filesystem::exists(drawing)) << "no SVG drawing written";
  EXPECT_FALSE(std::filesystem::exists(drawing.string() + ".tmp"));
  CommandRun lint = runShell("xmllint --noout " + shellQuote(drawing.string()));
  EXPECT_EQ(lint.exitCode, 0) << lint.output;
  EXPECT_EQ(commandOutput("xmllint --xpath 'local-name(/*)' " + shellQuote(drawing.string())), "svg\n");
  s.w.ui.verifyAllAnswersUsed();
}

// The clerk rebuilds 2026 and prints the chart of the members: the chart
// drawn by the window goes as a picture into the print of the runtime.
TEST(StatisticWindow, TheClerkRebuildsTheYearAndPrintsTheMembersChart) {
  guiApp();
  const std::vector<Member> members = sessionMembers(20);
  ListSession s(members, "zevstatdruck", twoDuesClasses);
  for (const char* l : {"STKCHRT1.RRW", "STKCHRT2.RRW"})
    std::filesystem::copy_file(std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / l, s.w.data() / l,
                               std::filesystem::copy_options::overwrite_existing);
  QWidget mainWindow;
  gui::QtAppView view(s.w.app(), &mainWindow, nullptr);
  gui::QtEventLoop loop(s.w.app());
  auto* d = dynamic_cast<MemberStatisticDialog*>(s.w.app().openFunction(cmd::kStatistics));
  ASSERT_NE(d, nullptr);
  s.w.app().processPosted();
  gui::DialogWindow* window = view.windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1280, 800);
  window->show();

  typeOver(window->widgetFor(MemberStatisticDialog::kJahr), "2026");
  press(s, window, MemberStatisticDialog::kNeuErstellen);
  EXPECT_FALSE(window->widgetFor(MemberStatisticDialog::kMonatNr)->isEnabled()) << "a rebuild runs every month";
  s.w.ui.expectMessage("Statistik für 2026 neu erstellt");
  press(s, window, MemberStatisticDialog::kStart);
  ASSERT_TRUE(d->lastResult().ok());
  const Date today = s.w.platform.now().date;
  if (today.year() > 2026 || today.month() >= 3) {
    EXPECT_EQ(d->lastResult().membersByMonth[2], membersInMarch(members)) << "March counted by the rebuild";
  }

  d->setActivePage(1000);
  press(s, window, MemberStatisticDialog::kGrafik);
  EXPECT_TRUE(window->widgetFor(MemberStatisticDialog::kGrafikArt)->isEnabled());
  press(s, window, MemberStatisticDialog::kDrucken);
  EXPECT_EQ(d->activePage(), MemberStatisticDialog::kErgebnisSeite) << "the chart is shown";
  const int pid = d->lastPrint().pid;
  ASSERT_GT(pid, 0) << "no print started";
  // The preview of the runtime is closed as a new run would ask it to.
  output::ReportWindowRegistry previews(s.w.platform, s.w.dir.path() / "fenster");
  const bool shown =
      processUntil([&] { return !previews.openWindows("Mitglieder laufendes Jahr").empty(); }, 120000);
  for (const auto& w : previews.openWindows("Mitglieder laufendes Jahr")) (void)previews.requestClose(w.id);
  if (!shown) ::kill(pid, SIGKILL);  // no preview to close: the run must not wait for it
  auto rc = s.w.platform.waitProcess(pid);
  ASSERT_TRUE(shown) << "the preview of the chart did not make itself known";
  ASSERT_TRUE(rc.isOk());
  EXPECT_EQ(*rc, 0) << "the preview of the chart failed";
  auto ctx = output::workstationReportContext(dynamic_cast<fw::ProgramShell&>(s.w.app()).data(),
                                              dynamic_cast<const common::ProgramContext&>(s.w.app()).userNumber(),
                                              [] {}, {});

  // The picture the window drew, printed as PDF with the chart table.
  const auto picture = ctx->jobDir() / "STKCHRT1.png";
  QImage chart(QString::fromStdString(picture.string()));
  ASSERT_FALSE(chart.isNull()) << picture;
  lists::ListRunPlace place{ctx->session, *ctx, dynamic_cast<const common::ProgramContext&>(s.w.app()).tableFacts(),
                            s.w.data(), ctx->workDir, "01", {}, {}};
  ctx->runtime = std::filesystem::absolute(programPath("zevreport"));
  ctx->runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
  lists::StatisticPrintOptions o;
  o.year = 2026;
  o.printDate = today;
  o.exportFile = true;
  o.file = (s.out / "grafik.pdf").string();
  o.chartPicture = picture.string();
  auto run = lists::MemberStatisticPrint(place, o).printChart();
  ASSERT_TRUE(run.isOk());
  auto done = s.w.platform.waitProcess(run->pid);
  ASSERT_TRUE(done.isOk() && *done == 0);
  EXPECT_NE(pdfText(s.out / "grafik.pdf").find("Mitglieder " + std::to_string(2026)), std::string::npos);
  CommandRun images = runShell("pdfimages -list " + shellQuote((s.out / "grafik.pdf").string()));
  EXPECT_NE(images.output.find("image"), std::string::npos) << "no chart picture in the PDF\n" << images.output;
  keepPdfPictures(s.out / "grafik.pdf", "statistics-chart-print");
}

}  // namespace
}  // namespace zev::test
