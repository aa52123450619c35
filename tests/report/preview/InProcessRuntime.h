// The report runtime run inside the test program, on the data set and list
// work table of the output tests: its preview windows stay open to be
// driven on Qt's offscreen platform, its printers can be sent to a PDF, and
// its message boxes are answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "gui/GuiTestSupport.h"
#include "output/OpenModes.h"
#include "output/ReportWindowRegistry.h"
#include "output/RunAnswer.h"
#include "OutputTestSupport.h"
#include "PreviewWindow.h"
#include "ReportRuntime.h"
#include "RuntimeArguments.h"

namespace zev::test {

// What one run of the runtime left behind.
struct InProcessRun {
  bool errors = false;
  int windows = 0;                       // previews left open
  std::string answer;                    // RRUNOUT, "<keine Antwort>" when none was written
  QPointer<reportapp::PreviewWindow> preview;  // the preview it opened
};

class InProcessRuntime {
 public:
  // The member list of `members` rows in the work folder; the previews
  // register in the workplace's window folder.
  explicit InProcessRuntime(int members = 95) {
    guiApp();
    w.platform.setEnvironment("ZEV_REPORT_WINDOWS", w.windows.string());
    list = w.writeMemberList(sampleListMembers(members));
  }
  ~InProcessRuntime() { closeWindows(); }

  // The member list's control record: the list table, the print date and
  // the given values (output code, file, printer ...).
  output::FieldValues memberList(output::FieldValues values) const {
    output::FieldValues v = {{"RI_MASTER", list.string()}, {"RI_MINDEX", ""},      {"VEREIN", "12"},
                             {"DRU_P1", "02.03.2026"},     {"DRU_P2", "JNNN"},     {"RI_WPTR", ""},
                             {"RI_OUTFILE", ""},           {"RI_COPIES", Decimal::fromInt(0)},
                             {"RI_ENDPAGE", Decimal::fromInt(0)}};
    v.insert(v.end(), values.begin(), values.end());
    return v;
  }

  // Writes the control record of the report and runs it, as the program
  // starts the runtime; `screen` as if a person sat at a screen (message
  // boxes, dialogs).
  InProcessRun run(const std::string& report, const output::FieldValues& values, bool screen = false) {
    auto row = output::setRunInRecord(*w.ctx, report, values);
    EXPECT_TRUE(row.isOk()) << row.status().message();
    if (!row) return {};
    return runTable(w.data / "RRWRUNIN.DBF", row->nRecord, screen);
  }

  // Runs every job of the clerk's batch table RRWRALL.
  InProcessRun runBatch() { return runTable(output::batchTable(*w.ctx), 0, false); }

  InProcessRun runTable(const std::filesystem::path& table, uint32_t record, bool screen) {
    const std::vector<QWidget*> before = previews();
    reportapp::RuntimeArguments args;
    args.controlTable = table;
    args.record = record;
    args.layoutDir = w.data;
    const int64_t pid = ++runs_ + 70000;  // one answer per run
    reportapp::ReportRuntime runtime(w.platform, args, pid, screen, true);
    if (printerSetup) runtime.setPrinterSetup(printerSetup);
    InProcessRun r;
    r.windows = runtime.run();
    r.errors = runtime.hadErrors();
    auto answer = output::RunAnswer::read(w.platform, table.parent_path(), pid);
    if (answer) {
      for (const auto& m : *answer) r.answer += (r.answer.empty() ? "" : "\n") + m;
    } else {
      r.answer = "<keine Antwort>";
    }
    for (QWidget* p : previews())
      if (std::find(before.begin(), before.end(), p) == before.end())
        r.preview = qobject_cast<reportapp::PreviewWindow*>(p);
    return r;
  }

  // The open preview windows.
  static std::vector<QWidget*> previews() {
    std::vector<QWidget*> out;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (qobject_cast<reportapp::PreviewWindow*>(t) && t->isVisible()) out.push_back(t);
    return out;
  }

  static void closeWindows() {
    for (QWidget* p : previews()) p->close();
    processUntil([] { return previews().empty(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The report's control record as it stands in RRWRUNIN now.
  output::ControlRecord controlRecord(const std::string& report) {
    auto row = output::findRunInRecord(*w.ctx, report);
    EXPECT_TRUE(row.isOk()) << row.status().message();
    xbase::Environment env(w.platform);
    auto area = env.open(w.data / "RRWRUNIN.DBF", output::readOnlyTable());
    EXPECT_TRUE(area.isOk());
    if (!row || !area || !(*area)->goTo(row->nRecord).isOk()) return {};
    auto rec = output::ControlRecord::read(**area);
    EXPECT_TRUE(rec.isOk());
    return rec ? *rec : output::ControlRecord{};
  }

  // The titles of the previews open in the window registry.
  size_t registeredPreviews(const std::string& title) {
    output::ReportWindowRegistry registry(w.platform, w.windows);
    return registry.openWindows(title).size();
  }

  OutputWorkplace w;
  std::filesystem::path list;
  std::function<void(QPrinter&)> printerSetup;  // e.g. PDF output for tests

 private:
  int runs_ = 0;
};

// Answers the next modal dialog of type D when it appears: `answer` gets
// the dialog and closes it. Call before the action that opens it; a dialog
// that does not come within a few seconds fails the test.
template <class D>
void answerNextDialog(std::function<void(D&)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, ticks] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!d && ++*ticks < 250) return;
    timer->stop();
    timer->deleteLater();
    if (d) answer(*d);
    else ADD_FAILURE() << "the dialog " << D::staticMetaObject.className() << " did not appear";
  });
  timer->start();
}

// A child of the preview by object name; fails the test when missing.
template <class T>
T* childOf(QWidget* window, const char* name) {
  T* c = window ? window->findChild<T*>(name) : nullptr;
  EXPECT_NE(c, nullptr) << name;
  return c;
}

}  // namespace zev::test
