// The report runtime prints ("P") without a printer at hand: a printer
// that is not there gives the runtime's message, on the screen or in the
// answer RRUNOUT, and loses no other job; a printer set to PDF output by
// the test gets the pages in the copies and up to the last page the
// control record asks for.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>

#include "base/StringUtil.h"
#include "InProcessRuntime.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMissing = "Kyocera Flur 3 (gibt es nicht)";

struct MissingCase {
  const char* name;
  const char* printer;  // RI_WPTR
  bool screen;          // a person at a screen
  bool dispErr;         // RI_DISPERR
  const char* message;
  bool onScreen;        // shown as message box, else answered in RRUNOUT
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class ReportPrinterMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ReportPrinterMissing, GivesTheMessageAndLosesNothing) {
  const MissingCase& c = GetParam();
  InProcessRuntime rt(30);
  std::string shown;
  if (c.onScreen) answerNextDialog<QMessageBox>([&](QMessageBox& box) {
      EXPECT_EQ(box.windowTitle().toStdString(), "Fehler");
      shown = box.text().toStdString();
      box.accept();
    });
  auto values = rt.memberList({{"RI_PRINTER", "P"}, {"RI_WPTR", c.printer}, {"RI_DISPERR", c.dispErr},
                               {"RI_COPIES", Decimal::fromInt(2)}});
  auto run = rt.run("MITGLIST.RRW", values, c.screen);
  EXPECT_TRUE(run.errors) << "a print that did not happen is no success";
  EXPECT_EQ(run.windows, 0);
  if (c.onScreen) {
    EXPECT_EQ(shown, c.message);
    EXPECT_EQ(run.answer, "<keine Antwort>");
  } else {
    EXPECT_EQ(run.answer, c.message);
  }
  // The control record keeps the clerk's choices for the next try.
  const output::ControlRecord row = rt.controlRecord("MITGLIST.RRW");
  EXPECT_EQ(trim(row.RI_PRINTER), "P");
  EXPECT_EQ(trim(row.RI_WPTR), c.printer);
  EXPECT_EQ(row.RI_COPIES, 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(rt.w.work), fs::directory_iterator()), 1) << "only the list table";
}

const std::string kMissingMessage = std::string("Drucker >") + kMissing + "< nicht gefunden.";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPrinterMissing,
    ::testing::Values(MissingCase{"NamedPrinterAnswered", kMissing, false, false, kMissingMessage.c_str(), false},
                      MissingCase{"NamedPrinterShown", kMissing, true, true, kMissingMessage.c_str(), true},
                      MissingCase{"NamedPrinterNoScreen", kMissing, false, true, kMissingMessage.c_str(), false},
                      MissingCase{"AskWithoutScreen", "?", false, true,
                                  "Druckerauswahl ohne Bildschirm nicht möglich.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch of two jobs: the print to the missing printer fails, the PDF of
// the next job is still made, and the answer names the failed report.
TEST(ReportPrinter, AMissingPrinterInABatchLeavesTheOtherJobsDone) {
  InProcessRuntime rt(30);
  output::ControlRecord print;
  print.RI_REPORT = "MITGLIST.RRW";
  print.RI_MASTER = rt.list.string();
  print.RI_PRINTER = "P";
  print.RI_WPTR = kMissing;
  print.RI_WTITLE = "Mitgliederliste Drucker";
  print.VEREIN = "12";
  output::ControlRecord pdf = print;
  pdf.RI_PRINTER = " ";
  pdf.RI_WPTR = "";
  pdf.RI_WTITLE = "Mitgliederliste PDF";
  pdf.RI_OUTFILE = (rt.w.work / "liste.pdf").string();
  ASSERT_TRUE(output::createBatchTable(*rt.w.ctx, {print, pdf}).isOk());

  auto run = rt.runBatch();
  EXPECT_TRUE(run.errors);
  EXPECT_EQ(run.answer, "MITGLIST.RRW: " + kMissingMessage);
  ASSERT_TRUE(fs::exists(rt.w.work / "liste.pdf"));
  EXPECT_GE(pdfPages(rt.w.work / "liste.pdf"), 1);
}

struct CopiesCase {
  const char* name;
  int copies;   // RI_COPIES
  int endPage;  // RI_ENDPAGE, 0: every page
};

void PrintTo(const CopiesCase& c, std::ostream* os) { *os << c.name; }

class ReportPrinterCopies : public ::testing::TestWithParam<CopiesCase> {};

// The printer is set to PDF output, as a queue that writes files; the
// pages it gets are counted in the file.
TEST_P(ReportPrinterCopies, ThePrinterGetsThePagesInTheCopies) {
  const CopiesCase& c = GetParam();
  InProcessRuntime rt(95);
  const fs::path file = rt.w.work / "drucker.pdf";
  int seen = 0;
  rt.printerSetup = [&](QPrinter& printer) {
    ++seen;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
  };
  // The list's page count from its PDF output.
  const fs::path whole = rt.w.work / "ganz.pdf";
  ASSERT_FALSE(rt.run("MITGLIST.RRW", rt.memberList({{"RI_PRINTER", " "}, {"RI_OUTFILE", whole.string()},
                                                     {"RI_DISPERR", false}}))
                   .errors);
  const int pages = pdfPages(whole);
  ASSERT_GE(pages, 3);

  auto run = rt.run("MITGLIST.RRW",
                    rt.memberList({{"RI_PRINTER", "P"}, {"RI_WPTR", "Kyocera Flur 3"}, {"RI_DISPERR", false},
                                   {"RI_COPIES", Decimal::fromInt(c.copies)},
                                   {"RI_ENDPAGE", Decimal::fromInt(c.endPage)}}));
  ASSERT_FALSE(run.errors) << run.answer;
  EXPECT_EQ(run.answer, "");
  EXPECT_EQ(seen, 1);
  const int perCopy = c.endPage > 0 ? std::min(c.endPage, pages) : pages;
  const int copies = std::max(1, c.copies);
  ASSERT_EQ(pdfPages(file), perCopy * copies);
  // Every copy starts with the first page (header and footer name it).
  const std::string text = pdfText(file);
  EXPECT_EQ(countOf(text, "Seite 1 von " + std::to_string(pages)), 2 * copies) << text.substr(0, 400);
  EXPECT_EQ(countOf(text, "Seite " + std::to_string(pages) + " von " + std::to_string(pages)),
            perCopy == pages ? 2 * copies : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPrinterCopies,
                         ::testing::Values(CopiesCase{"NoCopiesGiven", 0, 0}, CopiesCase{"OneCopy", 1, 0},
                                           CopiesCase{"TwoCopies", 2, 0}, CopiesCase{"ThreeCopiesOfPageOne", 3, 1},
                                           CopiesCase{"TwoCopiesOfTwoPages", 2, 2},
                                           CopiesCase{"EndPageBeyondTheList", 1, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

// "?": the clerk chooses in the print dialog, which offers the copies of
// the control record; the copies and pages chosen there are printed (here
// into a file, the dialog's own file printer).
TEST(ReportPrinter, TheClerkChoosesCopiesAndPagesInThePrintDialog) {
  InProcessRuntime rt(95);
  const fs::path file = rt.w.work / "gewaehlt.pdf";
  int offered = 0;
  answerNextDialog<QPrintDialog>([&](QPrintDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Mitgliederliste");
    auto* printers = childOf<QComboBox>(&d, "printers");
    auto* name = childOf<QLineEdit>(&d, "filename");
    auto* copies = childOf<QSpinBox>(&d, "copies");
    auto* range = childOf<QRadioButton>(&d, "printRange");
    auto* from = childOf<QSpinBox>(&d, "from");
    auto* to = childOf<QSpinBox>(&d, "to");
    if (!printers || !name || !copies || !range || !from || !to) return d.reject();
    // Never a real queue: the file printer is the last entry.
    printers->setCurrentIndex(printers->count() - 1);
    name->setText(QString::fromStdString(file.string()));
    offered = copies->value();
    copies->setValue(3);
    range->setChecked(true);
    from->setValue(2);
    to->setValue(3);
    d.accept();
  });
  auto run = rt.run("MITGLIST.RRW",
                    rt.memberList({{"RI_PRINTER", "P"}, {"RI_WPTR", "?"}, {"RI_DISPERR", true},
                                   {"RI_COPIES", Decimal::fromInt(2)}}),
                    true);
  ASSERT_FALSE(run.errors) << run.answer;
  EXPECT_EQ(offered, 2) << "the copies of the control record";
  ASSERT_EQ(pdfPages(file), 2 * 3) << "pages 2 and 3, three times";
  const std::string text = pdfText(file);
  EXPECT_EQ(countOf(text, "Seite 1 von"), 0);
  EXPECT_EQ(countOf(text, "Seite 2 von"), 2 * 3) << "header and footer of each copy";
  EXPECT_EQ(countOf(text, "Seite 3 von"), 2 * 3);
}

// A printer that cannot be written (its file lies in a folder that is not
// there) is a failure in the answer, not a silent success.
TEST(ReportPrinter, APrinterThatCannotBeWrittenIsAFailure) {
  InProcessRuntime rt(10);
  const fs::path file = rt.w.work / "fehlt" / "drucker.pdf";
  rt.printerSetup = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
  };
  auto run = rt.run("MITGLIST.RRW", rt.memberList({{"RI_PRINTER", "P"}, {"RI_DISPERR", false}}));
  EXPECT_TRUE(run.errors);
  EXPECT_EQ(run.answer, "Drucken auf Druckdatei >" + file.string() + "<: Das Ausgabegerät lässt sich nicht beschreiben.");
}

}  // namespace
}  // namespace zev::test
