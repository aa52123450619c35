// The dialog "Brief an Mitglieder" drawn by the Qt layer and used with the
// keyboard: the clerk starts the run of resignations, goes to the page
// "Drucken", types the text block and the file, ticks the export and
// presses "Brief"; the letters arrive as one PDF. With ZEV_SCREENSHOT_DIR
// set the three pages are kept as pictures for the documentation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include "../LetterSession.h"
#include "base/StringUtil.h"
#include "gui/BrowseView.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "framework/MemoField.h"
#include "gui/MemoEdit.h"
#include "gui/TabRuler.h"
#include "gui/QtAppView.h"
#include "letters/dialog/HistoryDialog.h"
#include "letters/dialog/TextBlockDialog.h"
#include "support/Screenshots.h"

namespace zev::test {
namespace {

using letters::LetterDialog;

void keep(gui::DialogWindow* window, const std::string& name) {
  if (auto file = screenshotFile(name)) {
    processUntil([] { return false; }, 100);
    EXPECT_TRUE(window->grab().save(QString::fromStdString(file->string())));
  }
}

TEST(LetterWindow, ResignationLettersMadeWithTheKeyboard) {
  guiApp();
  LetterSession l;
  l.s.w.app().NMAILVERSAND = 1;  // e-mail on: the PDFs per member may be mailed
  gui::QtAppView view(l.s.w.app());
  auto& d = l.open();
  gui::DialogWindow* window = view.windowOf(d.hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1070, 790);
  window->show();
  keep(window, "letters-dialog-type.png");

  // "Start" on the first page, pressed with the space bar.
  auto* start = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kStart));
  ASSERT_NE(start, nullptr);
  start->setFocus();
  l.ui().expectMessage("Kontrollliste Austrittsbestätigung fertig.");
  typeKey(start, Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  EXPECT_EQ(d.lastResult().written, 2);
  EXPECT_EQ(d.getText(LetterDialog::kZaehler1), "2");

  // The page "Selektion", then "Drucken", with Ctrl+Tab.
  QTabWidget* tabs = window->tabs();
  ASSERT_NE(tabs, nullptr);
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  processUntil([&] { return tabs->currentIndex() == 1; });
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 2; }));

  auto* block = dynamic_cast<QLineEdit*>(window->widgetFor(LetterDialog::kTextBlock));
  ASSERT_NE(block, nullptr);
  block->setFocus();
  typeText(block, QStringLiteral("AU1"));
  EXPECT_EQ(d.getText(LetterDialog::kTextBlock), "AU1");
  auto* exportRadio = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kExport));
  ASSERT_NE(exportRadio, nullptr);
  exportRadio->setFocus();
  typeKey(exportRadio, Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  EXPECT_TRUE(d.isChecked(LetterDialog::kExport));
  auto* file = dynamic_cast<QLineEdit*>(window->widgetFor(LetterDialog::kDatei));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->isEnabled()) << "the file is asked for with the export";
  const std::filesystem::path pdf = l.s.out / "briefe.pdf";
  file->setFocus();
  file->selectAll();
  typeText(file, QString::fromStdString(pdf.string()));
  EXPECT_EQ(d.getText(LetterDialog::kDatei), pdf.string());
  EXPECT_TRUE(window->widgetFor(LetterDialog::kPdfMail)->isVisible());
  EXPECT_FALSE(window->widgetFor(LetterDialog::kPdfMail)->isEnabled()) << "only with the PDFs per member";
  keep(window, "letters-dialog-print.png");

  auto* brief = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kBrief));
  ASSERT_NE(brief, nullptr);
  brief->setFocus();
  l.ui().expectMessage("Briefe auf " + pdf.string() + " gespeichert.");
  typeKey(brief, Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  ASSERT_TRUE(d.lastResult().ok());
  ASSERT_EQ(l.waitReport(d), 0);
  EXPECT_EQ(pdfPages(pdf), 2);
  EXPECT_NE(pdfText(pdf).find("Sehr geehrter Herr Öztürk,"), std::string::npos);
  EXPECT_EQ(d.getText(LetterDialog::kZaehler3), "2");
}

// The page "Selektion" used with the keyboard: member numbers typed into
// the entry and confirmed with "&Hinzufügen", one taken out again in the
// member browse with the arrow keys and the space bar.
TEST(LetterWindow, MembersPickedOnTheSelectionPageWithTheKeyboard) {
  guiApp();
  LetterSession l;
  gui::QtAppView view(l.s.w.app());
  auto& d = l.open();
  gui::DialogWindow* window = view.windowOf(d.hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1280, 800);
  window->show();
  QTabWidget* tabs = window->tabs();
  ASSERT_NE(tabs, nullptr);
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1; }));
  auto* single = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kEinzeln));
  ASSERT_NE(single, nullptr);
  single->setFocus();
  typeKey(single, Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  ASSERT_TRUE(d.isChecked(LetterDialog::kEinzeln));

  auto* entry = dynamic_cast<QLineEdit*>(window->widgetFor(LetterDialog::kNummern));
  auto* add = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kHinzufuegen));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(entry->isEnabled());
  for (const char* nr : {"1000001", "1000002"}) {
    entry->setFocus();
    typeText(entry, QString::fromUtf8(nr));
    add->setFocus();
    typeKey(add, Qt::Key_Space, QStringLiteral(" "));
    l.s.w.app().processPosted();
  }
  // The third number is confirmed with Return in the entry itself.
  entry->setFocus();
  typeText(entry, QStringLiteral("1000003"));
  typeKey(entry, Qt::Key_Return);
  l.s.w.app().processPosted();
  EXPECT_EQ(d.getText(LetterDialog::kAnzahl), "3 Mitglieder erfasst");
  EXPECT_EQ(trim(d.getText(LetterDialog::kNummern)), "") << "the entry is free for the next number";
  // Return on a number taken already refuses it with the message.
  l.ui().expectMessage("Mitgl.Nr. 1000003 bereits erfasst !");
  typeText(entry, QStringLiteral("1000003"));
  typeKey(entry, Qt::Key_Return);
  l.s.w.app().processPosted();
  EXPECT_EQ(d.getText(LetterDialog::kAnzahl), "3 Mitglieder erfasst");
  d.userSetText(LetterDialog::kNummern, "");
  EXPECT_EQ(trim(d.getText(LetterDialog::kNummern)), "");

  // In the browse: the first row is 1000001; Down, then Space unmarks 1000002.
  auto* list = dynamic_cast<gui::BrowseView*>(window->widgetFor(LetterDialog::kMitglieder));
  ASSERT_NE(list, nullptr);
  fw::BrowseGrid* grid = d.browse(LetterDialog::kMitglieder);
  ASSERT_NE(grid, nullptr);
  list->table()->setFocus();
  typeKey(list->table(), Qt::Key_Home);
  typeKey(list->table(), Qt::Key_Down);
  l.s.w.app().processPosted();
  ASSERT_EQ(grid->rows()[static_cast<size_t>(grid->currentRow())].cells[0], "1000002");
  typeKey(list->table(), Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  EXPECT_EQ(d.pickedMembers(), (std::vector<std::string>{"1000001", "1000003"}));
  EXPECT_EQ(d.getText(LetterDialog::kAnzahl), "2 Mitglieder erfasst");
  keep(window, "letters-dialog-selection.png");
}

// "Mitglieder lt. Rück-LS": the clerk moves to a returned debit of the
// slot A by its member number and takes the whole slot with "Alle
// wählen"; the debit of slot B stays out of the run.
TEST(LetterWindow, AllReturnedDebitsOfASlotPickedAtOnce) {
  guiApp();
  LetterSession l;
  appendRow(l.table("NONZAHL"), {{"MITGNR", "1000001"}, {"LSFACH", "A"}});
  appendRow(l.table("NONZAHL"), {{"MITGNR", "1000002"}, {"LSFACH", "B"}});
  appendRow(l.table("NONZAHL"), {{"MITGNR", "1000005"}, {"LSFACH", "A"}});
  gui::QtAppView view(l.s.w.app());
  auto& d = l.open();
  gui::DialogWindow* window = view.windowOf(d.hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1280, 800);
  window->show();
  auto* serial = dynamic_cast<QAbstractButton*>(window->widgetFor(1013));
  ASSERT_NE(serial, nullptr);
  serial->setFocus();
  typeKey(serial, Qt::Key_Space, QStringLiteral(" "));
  QTabWidget* tabs = window->tabs();
  ASSERT_NE(tabs, nullptr);
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1; }));
  auto* all = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kAlleWaehlen));
  ASSERT_NE(all, nullptr);
  EXPECT_FALSE(all->isEnabled()) << "only with the returned debits";
  auto* debits = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kRueckLs));
  ASSERT_NE(debits, nullptr);
  debits->setFocus();
  typeKey(debits, Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  ASSERT_TRUE(processUntil([&] { return all->isEnabled(); }));

  auto* number = dynamic_cast<QLineEdit*>(window->widgetFor(LetterDialog::kRueckNummer));
  ASSERT_NE(number, nullptr);
  number->setFocus();
  typeText(number, QStringLiteral("1000005"));
  l.s.w.app().processPosted();
  all->setFocus();
  typeKey(all, Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  fw::BrowseGrid* grid = d.browse(LetterDialog::kRueckListe);
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> marked;
  for (const auto& row : grid->rows())
    if (grid->isSelected(row.record)) marked.push_back(row.cells[0]);
  EXPECT_EQ(marked, (std::vector<std::string>{"1000001", "1000005"}));

  // "Start" on the first page writes the letters of the slot's members.
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 0; }));
  auto* start = dynamic_cast<QAbstractButton*>(window->widgetFor(LetterDialog::kStart));
  ASSERT_NE(start, nullptr);
  start->setFocus();
  l.ui().expectMessage("Kontrollliste Serienbrief fertig.");
  typeKey(start, Qt::Key_Space, QStringLiteral(" "));
  l.s.w.app().processPosted();
  ASSERT_TRUE(d.lastResult().ok()) << testing::PrintToString(l.ui().messageTexts());
  EXPECT_EQ(d.lastResult().written, 2);
  EXPECT_EQ(storedOf(l.table("CTRLBRF"), "MITGNR", "MITGNR", "1000005"), "1000005");
  EXPECT_EQ(storedOf(l.table("CTRLBRF"), "MITGNR", "MITGNR", "1000002"), "");
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

// The text-block editor opened from the picker for a change of the block,
// drawn; the text typed into the memo moves the line and column counters.
TEST(TextBlockWindow, TheEditorShowsTheBlockAndCountsLines) {
  guiApp();
  LetterSession l;
  gui::QtAppView view(l.s.w.app());
  auto& d = l.open();
  l.click(d, LetterDialog::kTextPicker);
  fw::Dialog* list = nullptr;
  for (const auto& e : l.s.w.app().dialogRegistry())
    if (e.name != "DIALOG_61" && l.s.w.app().dialog(e.hwnd)) list = l.s.w.app().dialog(e.hwnd);
  ASSERT_NE(list, nullptr);
  l.s.w.app().postMessage(list->hwnd(), fw::WM_DLGACTION, fw::USR_EDIT, 0);
  l.s.w.app().processPosted();
  letters::TextBlockDialog* editor = nullptr;
  for (const auto& e : l.s.w.app().dialogRegistry())
    if (auto* t = dynamic_cast<letters::TextBlockDialog*>(l.s.w.app().dialog(e.hwnd))) editor = t;
  ASSERT_NE(editor, nullptr);
  gui::DialogWindow* window = view.windowOf(editor->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(760, 560);
  window->show();
  auto* memo = window->widgetFor(letters::TextBlockDialog::kText);
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  typeKey(memo, Qt::Key_End, {}, Qt::ControlModifier);
  typeText(memo, QStringLiteral("Ihr Mieterverein"));
  EXPECT_EQ(editor->getText(letters::TextBlockDialog::kZeile), "9");
  // "Abbrechen" leaves the stored block as it was.
  editor->userClick(fw::IDCANCEL);
  l.s.w.app().processPosted();
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TEXT", "TXTNR", "AU1"), std::string(kResignationText));
}

// The mouse pressed at one point of a widget, moved and let go at another.
void dragWith(QWidget* w, QPoint from, QPoint to) {
  auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The tab stops of a block on the strip above its text: a click sets one,
// a stop dragged along the strip moves, one dragged off it goes; "OK"
// keeps them with the block and the text is laid out with them.
TEST(TextBlockWindow, TabStopsAreSetOnTheStripAboveTheText) {
  guiApp();
  LetterSession l;
  setField(l.table("TEXTSTND"), "TABTEXT", "150", "TXTNR", "AU1");
  gui::QtAppView view(l.s.w.app());
  auto& d = l.open();
  l.click(d, LetterDialog::kTextPicker);
  fw::Dialog* list = nullptr;
  for (const auto& e : l.s.w.app().dialogRegistry())
    if (e.name != "DIALOG_61" && l.s.w.app().dialog(e.hwnd)) list = l.s.w.app().dialog(e.hwnd);
  ASSERT_NE(list, nullptr);
  l.s.w.app().postMessage(list->hwnd(), fw::WM_DLGACTION, fw::USR_EDIT, 0);
  l.s.w.app().processPosted();
  letters::TextBlockDialog* editor = nullptr;
  for (const auto& e : l.s.w.app().dialogRegistry())
    if (auto* t = dynamic_cast<letters::TextBlockDialog*>(l.s.w.app().dialog(e.hwnd))) editor = t;
  ASSERT_NE(editor, nullptr);
  gui::DialogWindow* window = view.windowOf(editor->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(900, 560);
  window->show();
  auto* memo = dynamic_cast<gui::MemoEdit*>(window->widgetFor(letters::TextBlockDialog::kText));
  ASSERT_NE(memo, nullptr);
  gui::TabRuler* ruler = memo->ruler();
  ASSERT_NE(ruler, nullptr) << "the strip above the text";
  ASSERT_TRUE(processUntil([&] { return ruler->isVisible() && ruler->width() > 300; }));
  EXPECT_EQ(memo->document()->defaultTextOption().tabs().value(0).position, 150.0) << "the stored stop";
  const int left = ruler->textLeft();
  const int y = ruler->height() / 2;
  fw::MemoField* stops = editor->findControl(letters::TextBlockDialog::kText)->memo.get();

  clickAt(ruler, QPoint(left + 60, y));
  EXPECT_EQ(stops->tabs(), (std::vector<int>{60, 150}));
  dragWith(ruler, QPoint(left + 60, y), QPoint(left + 100, y));
  EXPECT_EQ(stops->tabs(), (std::vector<int>{100, 150}));
  dragWith(ruler, QPoint(left + 150, y), QPoint(left + 150, y + 60));
  EXPECT_EQ(stops->tabs(), (std::vector<int>{100}));
  EXPECT_EQ(memo->document()->defaultTextOption().tabs().value(0).position, 100.0) << "the text follows";
  keep(window, "text-block-editor.png");

  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TABTEXT", "TXTNR", "AU1"), "100");
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

// The dialog "Historie" drawn; the condition typed into its page.
TEST(HistoryWindow, TheDialogTakesTheTypedCondition) {
  guiApp();
  LetterSession l;
  letters::registerHistory(l.s.w.app());
  gui::QtAppView view(l.s.w.app());
  auto* d = l.s.w.app().openFunction(606);
  ASSERT_NE(d, nullptr);
  l.s.w.app().processPosted();
  gui::DialogWindow* window = view.windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1280, 700);
  window->show();
  keep(window, "history-dialog.png");
  QTabWidget* tabs = window->tabs();
  ASSERT_NE(tabs, nullptr);
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1; }));
  auto* condition = window->widgetFor(letters::HistoryDialog::kBedingung);
  ASSERT_NE(condition, nullptr);
  condition->setFocus();
  typeText(condition, QStringLiteral("ID = \"0007\""));
  EXPECT_EQ(d->getText(letters::HistoryDialog::kBedingung), "ID = \"0007\"");
  keep(window, "history-selection.png");
}

}  // namespace
}  // namespace zev::test
