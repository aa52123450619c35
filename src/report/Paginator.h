// Lays the band instances of a list report out on pages: page header and
// footer on every page (with page sums and carried totals), page breaks
// before a band that does not fit, groups that begin on a new page, group
// headers repeated at the top of a new page, bands kept together or split
// between lines of a grown text, and page numbers "x von y" per section.
#pragma once

#include <functional>
#include <vector>

#include "report/BandLayouter.h"
#include "report/DecimalSum.h"
#include "report/ReportDocument.h"
#include "report/ReportFlow.h"

namespace zev::report {

// Where finished pages go when they are not kept: each page as soon as it
// is laid out (its page numbers resolved), so that memory does not grow
// with the report.
using PageSink = std::function<Status(ReportPage&& page)>;

class Paginator {
 public:
  Paginator(const ReportFlow& flow, BandLayouter& layouter, const ReportRunOptions& options);
  // Every page kept in the document.
  Result<ReportDocument> run();
  // Every page handed to `sink` as it is finished; `sectionPages` are the
  // page counts of the page-number sections ("von y"), as an earlier run
  // (with an empty sink) found them in sectionPageCounts(). The document
  // returned holds title and paper only.
  Result<ReportDocument> run(const PageSink& sink, const std::vector<int>& sectionPages);
  // After a run: the pages of each page-number section.
  std::vector<int> sectionPageCounts() const;

 private:
  Status startPage();
  Status finishPage();
  Status placeBand(const FlowEntry& entry, size_t index);
  Status placeLaid(LaidBand laid, const LayoutBand& band, bool repeated);
  void put(const LaidBand& laid, bool content);
  void countRecord(int64_t record);
  double remaining() const { return bodyBottom_ - y_; }
  // Height needed to keep a group header with what follows it up to the
  // first detail band.
  double keepWithNextHeight(size_t index) const;
  Status pagePart(BandKind kind, int frame, const std::vector<DecimalSum>& reportSums);
  void resolvePlaceholders();
  void resolvePage(ReportPage& page, int number, int count);
  Status emitPage();

  const ReportFlow& flow_;
  const Layout& layout_;
  BandLayouter& layouter_;
  const ReportRunOptions& options_;
  ReportDocument doc_;
  const PageSink* sink_ = nullptr;           // pages streamed (not kept) when set
  const std::vector<int>* sectionPages_ = nullptr;
  int sectionSeen_ = 0;                      // pages of the current section streamed

  std::vector<int> pageSection_;  // per page
  int section_ = 0;
  bool pageOpen_ = false;
  bool fresh_ = true;  // nothing but headers on the page yet
  double y_ = 0, bodyBottom_ = 0;
  int64_t pageFirstRecord_ = -1, pageLastRecord_ = -1, lastRecord_ = -1;
  int64_t pendingRecord_ = -1;
  std::vector<DecimalSum> pageSums_;         // per page band sum item, this page
  std::vector<DecimalSum> reportSums_;       // per page band sum item, all records so far
  std::vector<DecimalSum> reportSumsBefore_; // the same at the start of the page
  bool countOnPut_ = false;  // the pending record counts when its detail band is put
  // Header instances of the open groups, per level, for repeating them.
  std::vector<std::vector<const FlowEntry*>> headerEntries_;
};

}  // namespace zev::report
