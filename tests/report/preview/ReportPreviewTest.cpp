// The clerk previews the member list on the screen ("D"): leafs through the
// pages, zooms, saves the preview as a PDF and closes the window. The
// preview is the runtime's own window, driven by its toolbar on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <fstream>

#include "InProcessRuntime.h"
#include "support/Screenshots.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

// Clicks the toolbar button of the preview's action.
void press(QWidget* window, const char* action) {
  auto* a = childOf<QAction>(window, action);
  auto* bar = childOf<QToolBar>(window, "previewBar");
  if (!a || !bar) return;
  QWidget* button = bar->widgetForAction(a);
  ASSERT_NE(button, nullptr) << action;
  clickAt(button, button->rect().center());
}

// Types the file name into the file dialog and presses "Speichern". The
// name goes into the dialog's name field directly: a file chosen with
// selectFile() can still be replaced by the dialog's initial choice while
// it reads the folder.
void saveAs(QFileDialog& d, const fs::path& file) {
  auto* name = childOf<QLineEdit>(&d, "fileNameEdit");
  if (!name) return d.reject();
  name->setText(QString::fromStdString(file.string()));
  static_cast<QDialog&>(d).accept();
}

std::string counterText(QWidget* window) {
  auto* box = childOf<QSpinBox>(window, "pageNumber");
  auto* count = childOf<QLabel>(window, "pageCount");
  if (!box || !count) return {};
  return (box->text() + " " + count->text().trimmed()).toStdString();
}

QImage shownPage(QWidget* window) {
  auto* image = childOf<QLabel>(window, "pageImage");
  return image ? image->pixmap().toImage() : QImage();
}

class ReportPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    run = rt.run("MITGLIST.RRW", rt.memberList({{"RI_PRINTER", "D"}, {"RI_DISPERR", false}}));
    ASSERT_FALSE(run.errors) << run.answer;
    ASSERT_EQ(run.windows, 1);
    ASSERT_TRUE(run.preview);
    window = run.preview.data();
    ASSERT_TRUE(processUntil([&] { return window->isVisible(); }));
    pages = window->pageCount();
    ASSERT_GE(pages, 3) << "95 members fill more than two pages";
  }

  InProcessRuntime rt;
  InProcessRun run;
  reportapp::PreviewWindow* window = nullptr;
  int pages = 0;
};

TEST_F(ReportPreview, TheClerkLeafsForwardBackAndToTheEnds) {
  EXPECT_EQ(window->windowTitle().toStdString(), "Mitgliederliste");
  EXPECT_EQ(counterText(window), "1 von " + std::to_string(pages));
  const QImage firstPage = shownPage(window);
  ASSERT_FALSE(firstPage.isNull());

  struct Step {
    const char* action;
    int page;  // 1-based; 0: the last page
  };
  const Step steps[] = {
      {"nextPage", 2},     {"nextPage", 3}, {"previousPage", 2}, {"firstPage", 1},
      {"previousPage", 1},  // stays on the first page
      {"lastPage", 0},     {"nextPage", 0},  // stays on the last page
      {"previousPage", -1}, {"firstPage", 1},
  };
  for (const Step& s : steps) {
    press(window, s.action);
    const int expected = s.page > 0 ? s.page : pages + s.page;
    EXPECT_EQ(window->pageIndex() + 1, expected) << s.action;
    EXPECT_EQ(counterText(window), std::to_string(expected) + " von " + std::to_string(pages)) << s.action;
  }
  EXPECT_EQ(shownPage(window), firstPage) << "back on page 1 the same picture";

  // The page number typed into the counter.
  auto* box = childOf<QSpinBox>(window, "pageNumber");
  box->setValue(3);
  EXPECT_EQ(window->pageIndex(), 2);
  EXPECT_EQ(counterText(window), "3 von " + std::to_string(pages));
  EXPECT_NE(shownPage(window), firstPage);

  if (auto file = screenshotFile("report-preview.png")) {
    window->resize(1200, 880);  // the landscape list at a readable size
    processUntil([&] { return window->size() == QSize(1200, 880); });
    press(window, "firstPage");
    press(window, "fitPage");
    processUntil([] { return false; }, 200);  // the scroll bars follow the new size
    window->grab().save(QString::fromStdString(file->string()));
  }
}

TEST_F(ReportPreview, ZoomStepsInAndOutAndFitsTheWholePage) {
  auto* zoom = childOf<QComboBox>(window, "zoom");
  auto* area = childOf<QScrollArea>(window, "pageArea");
  ASSERT_TRUE(zoom && area);
  const int a4Width = static_cast<int>(std::lround(297 / 25.4 * 96));  // the list is landscape; at 100 %
  EXPECT_EQ(zoom->currentText().toStdString(), "100 %");
  EXPECT_NEAR(shownPage(window).width(), a4Width, 1);

  struct Step {
    const char* action;
    const char* shown;
    double zoom;
  };
  const Step steps[] = {
      {"zoomIn", "125 %", 1.25}, {"zoomIn", "150 %", 1.5},  {"zoomOut", "125 %", 1.25}, {"zoomOut", "100 %", 1.0},
      {"zoomOut", "75 %", 0.75}, {"zoomOut", "50 %", 0.5},  {"zoomOut", "50 %", 0.5},  // the smallest step
  };
  for (const Step& s : steps) {
    press(window, s.action);
    EXPECT_DOUBLE_EQ(window->zoom(), s.zoom) << s.action;
    EXPECT_EQ(zoom->currentText().toStdString(), s.shown) << s.action;
    EXPECT_NEAR(shownPage(window).width(), a4Width * s.zoom, 1) << s.action;
  }
  for (int i = 0; i < 10; ++i) press(window, "zoomIn");
  EXPECT_EQ(zoom->currentText().toStdString(), "300 %") << "the largest step";

  // The whole page in the window, also after the window changed its size.
  for (QSize size : {QSize(900, 1000), QSize(600, 500), QSize(1400, 700)}) {
    window->resize(size);
    processUntil([&] { return window->size() == size; });
    if (!window->fitsPage()) press(window, "fitPage");
    EXPECT_EQ(zoom->currentText().toStdString(), "Ganze Seite");
    const QSize shown = shownPage(window).size();
    const QSize view = area->viewport()->size();
    EXPECT_LE(shown.width(), view.width()) << size.width() << "x" << size.height();
    EXPECT_LE(shown.height(), view.height()) << size.width() << "x" << size.height();
    EXPECT_TRUE(view.width() - shown.width() <= 10 || view.height() - shown.height() <= 10)
        << "the page fills the window in one direction";
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << size.width() << "x" << size.height();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << size.width() << "x" << size.height();
  }

  // A step chosen in the zoom box, with the keyboard.
  zoom->setFocus();
  typeKey(zoom, Qt::Key_Down);  // "Ganze Seite" -> "50 %"
  EXPECT_DOUBLE_EQ(window->zoom(), 0.5);
  EXPECT_FALSE(window->fitsPage());
}

TEST_F(ReportPreview, SavedAsPdfItHasThePagesOfThePdfOutput) {
  // The same list printed straight into a PDF.
  const fs::path direct = rt.w.work / "direkt.pdf";
  auto pdfRun = rt.run("MITGLIST.RRW", rt.memberList({{"RI_PRINTER", " "}, {"RI_OUTFILE", direct.string()},
                                                      {"RI_DISPERR", false}}));
  ASSERT_FALSE(pdfRun.errors) << pdfRun.answer;
  ASSERT_EQ(pdfPages(direct), pages);

  // The clerk saves the preview, typing the name without ".pdf".
  answerNextDialog<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Als PDF speichern");
    // Proposed: the clerk's own folder, not the shared data folder the
    // runtime works in.
    EXPECT_NE(d.directory().absolutePath(), QDir::current().absolutePath());
    EXPECT_EQ(d.directory().absolutePath(), QDir(reportapp::PreviewWindow::clerksFolder()).absolutePath());
    EXPECT_TRUE(d.directory().absolutePath() == QDir::homePath() ||
                d.directory().absolutePath().startsWith(QDir::homePath() + "/"))
        << d.directory().absolutePath().toStdString();
    saveAs(d, rt.w.work / "vorschau");
  });
  press(window, "saveAsPdf");
  const fs::path saved = rt.w.work / "vorschau.pdf";
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(pdfPages(saved), pages);
  EXPECT_EQ(pdfText(saved), pdfText(direct));
  EXPECT_TRUE(window->isVisible()) << "the preview stays open";

  // Given up in the dialog: nothing is written.
  answerNextDialog<QFileDialog>([&](QFileDialog& d) { d.reject(); });
  press(window, "saveAsPdf");
  EXPECT_EQ(std::distance(fs::directory_iterator(rt.w.work), fs::directory_iterator()), 3)
      << "the list table and the two PDFs";
}

// The disk runs full while the preview is saved over an older PDF: the
// clerk is told, the older file stays whole and the preview stays open.
TEST_F(ReportPreview, ASaveThatFailsSaysSoAndKeepsTheOldFile) {
  const fs::path old = rt.w.work / "vorschau.pdf";
  { std::ofstream(old) << "die alte Liste"; }
  rt.w.platform.failWritesAfter(4096);
  std::string asked, shown;
  answerNextDialog<QFileDialog>([&](QFileDialog& d) {
    answerNextDialog<QMessageBox>([&](QMessageBox& question) {  // the file is there: overwrite?
      asked = question.text().toStdString();
      answerNextDialog<QMessageBox>([&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle().toStdString(), "Fehler");
        shown = box.text().toStdString();
        box.accept();
      });
      QAbstractButton* yes = question.button(QMessageBox::Yes);
      ASSERT_NE(yes, nullptr) << question.text().toStdString();
      yes->click();
    });
    saveAs(d, old);
  });
  press(window, "saveAsPdf");
  rt.w.platform.clearFaults();
  EXPECT_NE(shown.find("PDF-Datei >" + old.string() + "< kann nicht geschrieben werden"), std::string::npos)
      << shown;
  EXPECT_NE(asked.find("vorschau.pdf"), std::string::npos) << asked;
  EXPECT_EQ(fileText(old), "die alte Liste");
  EXPECT_TRUE(window->isVisible());
}

TEST_F(ReportPreview, ClosingRemovesTheWindowAndItsEntry) {
  EXPECT_EQ(rt.registeredPreviews("Mitgliederliste"), 1u);
  QPointer<reportapp::PreviewWindow> watched = window;
  press(window, "close");
  EXPECT_TRUE(processUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watched.isNull();
  }));
  EXPECT_EQ(rt.registeredPreviews("Mitgliederliste"), 0u);

  // A second preview closes with Escape.
  auto again = rt.run("MITGLIST.RRW", rt.memberList({{"RI_PRINTER", "D"}, {"RI_DISPERR", false}}));
  ASSERT_TRUE(again.preview);
  QPointer<reportapp::PreviewWindow> second = again.preview;
  processUntil([&] { return second->isVisible(); });
  second->activateWindow();
  auto* close = childOf<QAction>(second, "close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->shortcut(), QKeySequence(Qt::Key_Escape));
  close->trigger();
  EXPECT_TRUE(processUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return second.isNull();
  }));
}

// A list without members still has its page with the headers and the
// count; the counter and the buttons stay on it.
TEST(ReportPreviewEmpty, AListWithoutMembersShowsItsOnePage) {
  InProcessRuntime rt(0);
  auto run = rt.run("MITGLIST.RRW", rt.memberList({{"RI_PRINTER", "D"}, {"RI_DISPERR", false}}));
  ASSERT_FALSE(run.errors) << run.answer;
  ASSERT_TRUE(run.preview);
  QWidget* window = run.preview.data();
  processUntil([&] { return window->isVisible(); });
  EXPECT_EQ(counterText(window), "1 von 1");
  for (const char* action : {"nextPage", "lastPage", "previousPage", "firstPage"}) {
    press(window, action);
    EXPECT_EQ(counterText(window), "1 von 1") << action;
  }
  EXPECT_FALSE(shownPage(window).isNull());
}

}  // namespace
}  // namespace zev::test
