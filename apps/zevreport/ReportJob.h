// One report job of the runtime: the layout named by the control record,
// the master table in its order and key range with the related tables, the
// control values as parameters; collected and laid out on pages. The
// outputs that need no window (PDF, export files) are written here.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "base/Platform.h"
#include "output/ControlRecord.h"
#include "report/Layout.h"
#include "report/ReportDocument.h"
#include "report/ReportFlow.h"

namespace zev::reportapp {

class ReportJob {
 public:
  ReportJob(Platform& platform, std::filesystem::path layoutDir, output::ControlRecord record);

  const output::ControlRecord& record() const { return record_; }
  // The window and document title: RI_WTITLE, else the layout's title.
  std::string title() const;

  // Reads the layout and the data; with `paginate` the pages are laid out
  // as well (exports only need the values).
  Status prepare(bool paginate);
  const report::Layout& layout() const { return *layout_; }
  const report::ReportFlow& flow() const { return *flow_; }
  const report::ReportDocument& document() const { return *doc_; }

  // The output file named by RI_OUTFILE ("" when none).
  std::filesystem::path outputFile() const;
  // PDF to the file (pages up to RI_ENDPAGE). Without laid-out pages
  // (prepare(false)) the pages are laid out and written one by one, so
  // that memory does not grow with the report.
  Status writePdf(const std::filesystem::path& file);
  // The export of the detail rows, in the format the file name asks for: a
  // PDF for ".PDF", a dBASE table for ".DBF", a spreadsheet for ".XLS", else
  // CSV (";", CP1252). The statistic export ("W") takes every printed row of
  // the report instead (group sums and summary included).
  Status writeExport(const std::filesystem::path& file, bool statistic = false);

 private:
  zev::Date printDate() const;
  void addArchiveMarkers();
  // The archive markers on one page of the given width.
  void markPage(report::ReportPage& page, double width) const;

  Platform& platform_;
  std::filesystem::path layoutDir_;
  output::ControlRecord record_;
  std::optional<report::Layout> layout_;
  std::optional<report::ReportFlow> flow_;
  std::optional<report::ReportDocument> doc_;
};

}  // namespace zev::reportapp
