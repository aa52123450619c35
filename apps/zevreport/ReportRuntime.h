// The runtime's run: reads the control record (or every job of a batch
// table), makes each report and hands it to its output: preview window
// ("D"), printer ("P"), PDF (blank), export file ("A", "M", "?"),
// statistic export ("W"). Errors are shown as messages when the control
// record asks for it (RI_DISPERR) and a screen is there; otherwise, and in
// batch runs, they go into the answer table RRUNOUT next to the control
// table. Every error is also written to the standard error output.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PreviewWindow.h"
#include "ReportJob.h"
#include "RuntimeArguments.h"
#include "base/Platform.h"

class QPrinter;

namespace zev::reportapp {

class ReportRuntime {
 public:
  ReportRuntime(Platform& platform, RuntimeArguments args, int64_t pid, bool screen, bool previews);

  // Runs every job; returns the number of preview windows left open.
  int run();
  bool hadErrors() const { return errors_ > 0; }
  // Sets up every printer of the run instead of choosing a queue by
  // RI_WPTR: tests without printers hand in a printer that writes a PDF.
  void setPrinterSetup(std::function<void(QPrinter&)> setup) { printerSetup_ = std::move(setup); }

 private:
  Result<std::vector<output::ControlRecord>> readJobs();
  Status runJob(const output::ControlRecord& record);
  Status print(ReportJob& job);
  void fail(const output::ControlRecord* record, const Status& status);

  Platform& platform_;
  RuntimeArguments args_;
  int64_t pid_;
  bool screen_;    // a real screen: message boxes and dialogs can be shown
  bool previews_;  // preview windows can be opened
  int errors_ = 0;
  int windows_ = 0;
  bool answer_ = false;  // the run answers in RRUNOUT
  std::vector<std::string> messages_;
  std::string reportName_;
  std::function<void(QPrinter&)> printerSetup_;
};

}  // namespace zev::reportapp
