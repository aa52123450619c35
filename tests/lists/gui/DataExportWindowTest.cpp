// "Export Daten" drawn by the Qt layer and used with the keyboard: the clerk
// marks fields in the field dictionary, stores them as a named list and
// takes it back, types a condition, turns the padding
// off, names a CSV file and presses "Start"; then the same as a workbook.
// The files hold what the export run writes for the same choices. Wrong
// entries (no field, a faulty condition, a missing folder, no separator)
// are refused with their message before anything is written, and so is a
// cancelled password. With ZEV_SCREENSHOT_DIR set the
// pages are kept as data-export-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "base/CodePage.h"
#include "common/Commands.h"
#include "framework/BrowseGrid.h"
#include "gui/BrowseView.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "lists/ListSession.h"
#include "lists/MemberDataExport.h"
#include "lists/MemberDataExportDialog.h"
#include "output/WorkstationReportContext.h"
#include "support/FileText.h"
#include "support/Screenshots.h"
#include "support/WorkbookReader.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberDataExportDialog;

// The members 1000001, 1000002 and 1000005 pay by direct debit; the debits
// of all three came back, but only 1000002 and 1000005 still stand at "R".
std::vector<Member> debitMembers(int extra) {
  auto m = sessionMembers(extra);
  for (size_t i : {0u, 1u, 4u}) m[i].iban = "DE02120300000000202051";
  return m;
}

void returnedDebits(const fs::path& data) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto bank = session.env().open(data / "MITGBANK.DBF");
  auto back = session.env().open(data / "NONZAHL.DBF");
  ASSERT_TRUE(bank.isOk() && back.isOk());
  for (Status st = (*bank)->goTop(); st.isOk() && !(*bank)->eof(); st = (*bank)->skip()) {
    const std::string nr(trim((*bank)->getText("MITGNR").valueOr("")));
    ASSERT_TRUE((*bank)->lockCurrent().isOk());
    ASSERT_TRUE((*bank)->putText("KZLS", nr == "1000001" ? "L" : "R").isOk());
    ASSERT_TRUE((*bank)->flush().isOk());
  }
  for (const char* nr : {"1000001", "1000002", "1000005"}) {
    ASSERT_TRUE((*back)->appendBlank().isOk());
    ASSERT_TRUE((*back)->putText("MITGNR", nr).isOk());
    ASSERT_TRUE((*back)->putMoney("RBETRAG", Money::fromCents(350)).isOk());
    ASSERT_TRUE((*back)->flush().isOk());
  }
  ASSERT_TRUE(session.env().closeAll().isOk());
}

class DataExportWindow : public ::testing::Test {
 protected:
  explicit DataExportWindow(int extra = 8) : s(debitMembers(extra), "zevexportfenster", returnedDebits) {
    view = std::make_unique<gui::QtAppView>(s.w.app(), &mainWindow, nullptr);
    loop = std::make_unique<gui::QtEventLoop>(s.w.app());
    d = dynamic_cast<MemberDataExportDialog*>(s.w.app().openFunction(cmd::kDataExport));
    s.w.app().processPosted();
    if (!d) return;
    window = view->windowOf(d->hwnd());
    if (!window) return;
    window->resize(1280, 800);
    window->show();
  }

  QWidget* widget(int id) {
    QWidget* w = window->widgetFor(id);
    EXPECT_NE(w, nullptr) << id;
    return w;
  }

  void press(int id) {
    auto* b = qobject_cast<QAbstractButton*>(widget(id));
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->setFocus();
    typeKey(b, Qt::Key_Space, QStringLiteral(" "));
    s.w.app().processPosted();
  }

  // Types `text` into the edit over what it held, as the keyboard does.
  void typeOver(int id, const QString& text) {
    QWidget* edit = widget(id);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    typeKey(edit, Qt::Key_A, {}, Qt::ControlModifier);
    typeKey(edit, Qt::Key_Backspace);
    typeText(edit, text);
    s.w.app().processPosted();
  }

  // The tab `index` reached with Ctrl+Tab / Ctrl+Shift+Tab.
  void toTab(int index) {
    QTabWidget* tabs = window->tabs();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < 4 && tabs->currentIndex() != index; ++i) {
      typeKey(tabs, index > tabs->currentIndex() ? Qt::Key_Tab : Qt::Key_Backtab, {},
              index > tabs->currentIndex() ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
      s.w.app().processPosted();
    }
    ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == index; })) << index;
  }

  // In the field browse: down from the top to the field, then Space marks it.
  void markField(const std::string& name) {
    auto* list = dynamic_cast<gui::BrowseView*>(widget(MemberDataExportDialog::kFelder));
    ASSERT_NE(list, nullptr);
    fw::BrowseGrid* grid = d->browse(MemberDataExportDialog::kFelder);
    ASSERT_NE(grid, nullptr);
    list->table()->setFocus();
    typeKey(list->table(), Qt::Key_Home);
    s.w.app().processPosted();
    auto current = [&] { return grid->rows()[static_cast<size_t>(grid->currentRow())].cells[0]; };
    for (int i = 0; i < 200 && current() != name; ++i) {
      typeKey(list->table(), Qt::Key_Down);
      s.w.app().processPosted();
    }
    ASSERT_EQ(current(), name);
    typeKey(list->table(), Qt::Key_Space, QStringLiteral(" "));
    s.w.app().processPosted();
  }

  void keep(const std::string& name) {
    if (auto file = screenshotFile(name)) {
      processUntil([] { return false; }, 200);
      EXPECT_TRUE(window->grab().save(QString::fromStdString(file->string())));
    }
  }

  // Presses "Start" on the page "Export" and gives the lines of the file.
  std::vector<std::string> exported(const fs::path& file) {
    toTab(0);
    typeOver(MemberDataExportDialog::kDatei, QString::fromStdString(file.string()));
    s.w.ui.expectMessage("Datenexport beendet.");
    press(MemberDataExportDialog::kStart);
    EXPECT_TRUE(d->lastResult().ok());
    std::vector<std::string> lines;
    for (const std::string& l : split(codePageToUtf8(fileText(file), CodePage::Cp1252), '\n'))
      if (!l.empty()) lines.push_back(l.substr(0, l.find('\r')));
    return lines;
  }

  void choose(int radio) {
    toTab(1);
    press(radio);
    EXPECT_TRUE(d->isChecked(radio)) << radio;
  }

  // The export run itself with the window's choices, into `file`.
  void engineRun(lists::DataExportOptions o, const fs::path& file) {
    auto& shell = dynamic_cast<fw::ProgramShell&>(s.w.app());
    data::AppData& data = shell.data();
    auto ctx = output::workstationReportContext(data, "01", [] {}, {});
    lists::ListRunPlace place{data.session(), *ctx, dynamic_cast<const common::ProgramContext&>(s.w.app()).tableFacts(),
                              fs::path(data.DPFAD), ctx->workDir, "01", {}, {}};
    o.cFile = file.string();
    lists::MemberDataExport run(place, std::move(o));
    s.w.ui.expectMessage("Datenexport beendet.");
    EXPECT_TRUE(run.start().ok());
  }

  GuiAppReady qt;
  ListSession s;
  QWidget mainWindow;  // owns the dialog windows as the program's main window does
  std::unique_ptr<gui::QtAppView> view;
  std::unique_ptr<gui::QtEventLoop> loop;
  MemberDataExportDialog* d = nullptr;
  gui::DialogWindow* window = nullptr;
};

TEST_F(DataExportWindow, FieldsAndConditionChosenWithTheKeyboardGiveTheCsvAndTheWorkbookOfTheRun) {
  ASSERT_NE(d, nullptr) << "command 604 opens no data export";
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(d->getText(MemberDataExportDialog::kTrennzeichen), ";");
  EXPECT_TRUE(d->isChecked(MemberDataExportDialog::kLtSelektion));

  // Page "Datenfelder": number, name and birthday marked in the dictionary.
  toTab(2);
  for (const char* f : {"MITGNR", "NAME", "GEBDAT"}) markField(f);
  EXPECT_EQ(d->getText(MemberDataExportDialog::kFeldliste), "MITGNR;NAME;GEBDAT");
  EXPECT_EQ(d->getText(MemberDataExportDialog::kFelderAnzahl), "3");
  keep("data-export-fields.png");
  expectReadable(window, window, "Datenfelder");

  // Stored under a name, emptied (the marks go), and taken back with "Laden".
  typeOver(MemberDataExportDialog::kListenName, QStringLiteral("Geburtstage"));
  press(MemberDataExportDialog::kSpeichern);
  typeOver(MemberDataExportDialog::kFeldliste, QString());
  EXPECT_EQ(d->getText(MemberDataExportDialog::kFelderAnzahl), "0");
  fw::BrowseGrid* fields = d->browse(MemberDataExportDialog::kFelder);
  for (const fw::BrowseRow& row : fields->rows())
    EXPECT_FALSE(fields->bSetSelection(row.record)) << row.cells[0] << " stays marked on an empty list";
  typeOver(MemberDataExportDialog::kListenName, QString());
  press(MemberDataExportDialog::kLaden);
  fw::TableViewDialog* stored = d->storedFieldLists();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->grid()->rows().size(), 1u);
  EXPECT_EQ(stored->grid()->rows()[0].cells[0], "Geburtstage");
  stored->grid()->userDoubleClick(0, 0);
  s.w.app().processPosted();
  EXPECT_EQ(d->getText(MemberDataExportDialog::kFeldliste), "MITGNR;NAME;GEBDAT");
  EXPECT_EQ(d->getText(MemberDataExportDialog::kListenName), "Geburtstage");
  EXPECT_EQ(d->getText(MemberDataExportDialog::kFelderAnzahl), "3");

  // Page "Selektion": the members up to 1000004 (the one who left included).
  toTab(1);
  auto* condition = qobject_cast<QPlainTextEdit*>(widget(d->selection().ids().condition()));
  ASSERT_NE(condition, nullptr);
  condition->setFocus();
  typeText(condition, QStringLiteral("VAL(MITGNR) < 1000005"));
  s.w.app().processPosted();
  EXPECT_EQ(d->selection().condition(), "VAL(MITGNR) < 1000005");
  keep("data-export-selection.png");
  expectReadable(window, window, "Selektion");

  // Page "Export": no padding, the CSV file, "Start".
  toTab(0);
  press(MemberDataExportDialog::kAuffuellen);
  EXPECT_FALSE(d->isChecked(MemberDataExportDialog::kAuffuellen));
  const fs::path csv = s.out / "mitglieder.csv";
  typeOver(MemberDataExportDialog::kDatei, QString::fromStdString(csv.string()));
  const size_t prompts = s.w.prompts.size();
  s.w.ui.expectMessage("Datenexport beendet.");
  press(MemberDataExportDialog::kStart);
  ASSERT_TRUE(d->lastResult().ok());
  EXPECT_EQ(d->getText(MemberDataExportDialog::kZaehler), "4");
  keep("data-export-dialog.png");
  expectReadable(window, window, "Export");
  ASSERT_GT(s.w.prompts.size(), prompts) << "the password of \"Datenexport\" was not asked";
  EXPECT_EQ(s.w.prompts.back(), "Datenexport");
  const std::string bytes = fileText(csv);
  EXPECT_EQ(codePageToUtf8(bytes, CodePage::Cp1252),
            "MITGNR;NAME;GEBDAT\r\n1000001;Müller;05.03.1961\r\n1000002;Schäfer;\r\n1000003;Groß;\r\n"
            "1000004;Öztürk;20.10.1980\r\n");
  const fs::path byEngine = s.out / "lauf.csv";
  engineRun(d->options(), byEngine);
  EXPECT_EQ(fileText(byEngine), bytes) << "the window wrote other bytes than the run";

  // The same as a workbook: every cell as the CSV shows it.
  const fs::path xlsx = s.out / "mitglieder.xlsx";
  typeOver(MemberDataExportDialog::kDatei, QString::fromStdString(xlsx.string()));
  s.w.ui.expectMessage("Datenexport beendet.");
  press(MemberDataExportDialog::kStart);
  ASSERT_TRUE(d->lastResult().ok());
  Workbook wb = readWorkbook(xlsx);
  ASSERT_EQ(wb.problem, "");
  EXPECT_TRUE(wb.boldHeader);
  auto shown = wb.shownRows();
  const std::vector<std::vector<std::string>> expected = {{"MITGNR", "NAME", "GEBDAT"},
                                                          {"1000001", "Müller", "05.03.1961"},
                                                          {"1000002", "Schäfer"},
                                                          {"1000003", "Groß"},
                                                          {"1000004", "Öztürk", "20.10.1980"}};
  EXPECT_EQ(shown, expected);
  ASSERT_GE(wb.rows.size(), 2u);
  EXPECT_EQ(wb.rows[1][2].type, 'd');
}

TEST_F(DataExportWindow, WrongEntriesAreNamedAndNothingIsWritten) {
  ASSERT_NE(d, nullptr);
  ASSERT_NE(window, nullptr);
  const fs::path csv = s.out / "falsch.csv";
  typeOver(MemberDataExportDialog::kDatei, QString::fromStdString(csv.string()));

  // No field chosen: the message, and the page of the fields is shown.
  s.w.ui.expectMessage("Keine Datenbankfelder gewählt");
  press(MemberDataExportDialog::kStart);
  EXPECT_EQ(d->activePage(), MemberDataExportDialog::kFelderSeite);
  markField("MITGNR");

  // A faulty condition: named before the password is asked.
  toTab(1);
  auto* condition = qobject_cast<QPlainTextEdit*>(widget(d->selection().ids().condition()));
  ASSERT_NE(condition, nullptr);
  condition->setFocus();
  typeText(condition, QStringLiteral("NAME = "));
  s.w.app().processPosted();
  toTab(0);
  const size_t prompts = s.w.prompts.size();
  s.w.ui.expectMessage("Fehlerhaft");
  press(MemberDataExportDialog::kStart);
  EXPECT_EQ(s.w.prompts.size(), prompts) << "the password was asked for a faulty condition";
  EXPECT_EQ(d->activePage(), 2000) << "the condition is not shown";

  // A folder that does not exist.
  condition->setFocus();
  typeKey(condition, Qt::Key_A, {}, Qt::ControlModifier);
  typeKey(condition, Qt::Key_Backspace);
  s.w.app().processPosted();
  toTab(0);
  typeOver(MemberDataExportDialog::kDatei, QString::fromStdString((s.out / "fehlt" / "x.csv").string()));
  s.w.ui.expectMessage("nicht verfügbar");
  press(MemberDataExportDialog::kStart);

  // The password prompt cancelled: the export stops without a word.
  typeOver(MemberDataExportDialog::kDatei, QString::fromStdString(csv.string()));
  s.w.password = std::nullopt;
  const size_t asked = s.w.prompts.size();
  press(MemberDataExportDialog::kStart);
  EXPECT_GT(s.w.prompts.size(), asked);
  EXPECT_FALSE(d->lastResult().ok());

  // Without a separator the page of the fields does not open.
  typeOver(MemberDataExportDialog::kTrennzeichen, QString());
  s.w.ui.expectMessage("Kein Trennungszeichen gewählt");
  QTabWidget* tabs = window->tabs();
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  s.w.app().processPosted();
  EXPECT_NE(d->activePage(), MemberDataExportDialog::kFelderSeite);
  EXPECT_FALSE(fs::exists(csv));
  EXPECT_FALSE(fs::exists(s.out / "fehlt"));
}

// "Ansicht zur Probe" and the printer are offered beside "Daten exportieren";
// the choice reaches the run.
TEST_F(DataExportWindow, PreviewAndPrinterCanBeChosen) {
  ASSERT_NE(d, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(d->options().preview) << "exporting is the default";
  EXPECT_TRUE(widget(MemberDataExportDialog::kDrucker)->isEnabled());
  press(MemberDataExportDialog::kAnsicht);
  EXPECT_TRUE(d->options().preview);
  EXPECT_EQ(d->options().printer, "R&R PDF Export") << "no printer remembered: the PDF printer is offered";
  press(MemberDataExportDialog::kExportieren);
  EXPECT_FALSE(d->options().preview);
}

// The members by returned debits ("Alle wählen" takes those still at "R"),
// typed and marked one by one (they join the program's member pool), and
// drawn at random.
TEST_F(DataExportWindow, MembersByReturnedDebitsPickedOneByOneAndDrawn) {
  ASSERT_NE(d, nullptr);
  ASSERT_NE(window, nullptr);
  toTab(2);
  markField("MITGNR");

  choose(MemberDataExportDialog::kRueckLs);
  press(MemberDataExportDialog::kAlleWaehlen);
  EXPECT_EQ(exported(s.out / "rueckls.txt"), (std::vector<std::string>{"MITGNR", "1000002", "1000005"}));

  choose(MemberDataExportDialog::kEinzeln);
  typeOver(MemberDataExportDialog::kNummer, QStringLiteral("1000006"));
  press(MemberDataExportDialog::kHinzufuegen);
  auto* list = dynamic_cast<gui::BrowseView*>(widget(MemberDataExportDialog::kMitglieder));
  ASSERT_NE(list, nullptr);
  list->table()->setFocus();
  typeKey(list->table(), Qt::Key_Home);
  typeKey(list->table(), Qt::Key_Down);
  typeKey(list->table(), Qt::Key_Down);
  typeKey(list->table(), Qt::Key_Space, QStringLiteral(" "));
  s.w.app().processPosted();
  EXPECT_EQ(d->getText(MemberDataExportDialog::kAnzahl), "2 Mitglieder erfasst");
  EXPECT_EQ(exported(s.out / "einzeln.txt"), (std::vector<std::string>{"MITGNR", "1000006", "1000003"}));
  auto& pool = dynamic_cast<common::ProgramContext&>(s.w.app()).memberPool();
  EXPECT_NE(std::find(pool.begin(), pool.end(), "1000003"), pool.end()) << "the exported members are not in the pool";

  choose(MemberDataExportDialog::kZufall);
  typeOver(MemberDataExportDialog::kZufallAnzahl, QStringLiteral("3"));
  EXPECT_EQ(d->options().randomCount, 3u);
  auto drawn = exported(s.out / "zufall.txt");
  ASSERT_EQ(drawn.size(), 4u);
  std::set<std::string> distinct(drawn.begin() + 1, drawn.end());
  EXPECT_EQ(distinct.size(), 3u);
}

class DataExportWindowOfManyMembers : public DataExportWindow {
 protected:
  DataExportWindowOfManyMembers() : DataExportWindow(300) {}
};

// "Abbrechen" pressed with the mouse while the export runs stops it, and
// no file is written.
TEST_F(DataExportWindowOfManyMembers, AbbrechenDuringTheRunStopsItAndWritesNothing) {
  ASSERT_NE(d, nullptr);
  ASSERT_NE(window, nullptr);
  toTab(2);
  markField("MITGNR");
  toTab(0);
  const fs::path csv = s.out / "abbruch.csv";
  typeOver(MemberDataExportDialog::kDatei, QString::fromStdString(csv.string()));
  auto* abbrechen = qobject_cast<QPushButton*>(widget(MemberDataExportDialog::kAbbrechen));
  ASSERT_NE(abbrechen, nullptr);
  EXPECT_FALSE(abbrechen->isEnabled()) << "\"Abbrechen\" before any run";
  bool usable = false, pressed = false;
  QTimer::singleShot(0, [&] {
    usable = abbrechen->isEnabled();
    QTest::mouseClick(abbrechen, Qt::LeftButton);
    pressed = true;
  });
  s.w.ui.expectMessage("Datenexport abgebrochen !");
  d->userClick(MemberDataExportDialog::kStart);
  s.w.app().processPosted();
  EXPECT_TRUE(pressed) << "the run gave the window no chance";
  EXPECT_TRUE(usable) << "\"Abbrechen\" was disabled during the run";
  EXPECT_EQ(d->lastResult().end, lists::DataExportResult::End::Cancelled);
  EXPECT_FALSE(fs::exists(csv));
  EXPECT_TRUE(d->findControl(MemberDataExportDialog::kStart)->enabled) << "\"Start\" stays disabled";
  EXPECT_FALSE(s.w.app().isLocked());
}

}  // namespace
}  // namespace zev::test
