#include "report/Paginator.h"

#include <algorithm>

namespace zev::report {
namespace {

constexpr double kTol = 0.001;

bool isSum(const LayoutItem& it) { return it.kind == ItemKind::Sum || it.kind == ItemKind::Count; }

}  // namespace

Paginator::Paginator(const ReportFlow& flow, BandLayouter& layouter, const ReportRunOptions& options)
    : flow_(flow), layout_(*flow.layout), layouter_(layouter), options_(options) {
  doc_.title = layout_.title;
  doc_.page = layout_.page;
  pageSums_.resize(flow.pageSumItems.size());
  reportSums_.resize(flow.pageSumItems.size());
  headerEntries_.resize(layout_.groups.size() + 1);
}

Status Paginator::startPage() {
  if (static_cast<int>(pageSection_.size()) >= options_.maxPages)
    return Status::invalid("Der Bericht hätte mehr als " + std::to_string(options_.maxPages) + " Seiten.");
  bool firstOfSection = pageSection_.empty() || pageSection_.back() != section_;
  doc_.pages.emplace_back();
  pageSection_.push_back(section_);
  pageOpen_ = true;
  fresh_ = true;
  pageFirstRecord_ = pageLastRecord_ = -1;
  for (auto& s : pageSums_) s.reset();
  reportSumsBefore_ = reportSums_;

  const PageSetup& pg = layout_.page;
  y_ = pg.top;
  bodyBottom_ = pg.height - pg.bottom;
  for (const LayoutBand* b : layout_.bandsOf(BandKind::PageHeader))
    if (!(b->notFirst && firstOfSection)) y_ += b->height;
  for (const LayoutBand* b : layout_.bandsOf(BandKind::PageFooter))
    if (!(b->notFirst && firstOfSection)) bodyBottom_ -= b->height;

  // Headers of the groups still open, outermost first.
  for (size_t level = 1; level < headerEntries_.size(); ++level) {
    if (!layout_.groups[level - 1].repeat) continue;
    for (const FlowEntry* e : headerEntries_[level]) {
      auto laid = layouter_.layout(e->band);
      if (!laid.isOk()) return laid.status();
      if (laid->height > remaining() + kTol) continue;  // never loops: a page without repeats follows
      put(*laid, false);
    }
  }
  return Status::ok();
}

// Adds a laid-out band at the current position.
void Paginator::put(const LaidBand& laid, bool content) {
  ReportPage& page = doc_.pages.back();
  for (const PagePrimitive& p : laid.items) {
    PagePrimitive moved = p;
    translatePrimitive(moved, layout_.page.left, y_);
    page.items.push_back(std::move(moved));
  }
  y_ += laid.height;
  if (content) fresh_ = false;
  if (content && countOnPut_) {
    countOnPut_ = false;
    countRecord(pendingRecord_);
  }
}

// Page header or footer: values of the page's first (header) or last
// (footer) record, page sums and carried report totals.
Status Paginator::pagePart(BandKind kind, int frame, const std::vector<DecimalSum>& reportSums) {
  const PageSetup& pg = layout_.page;
  const size_t pages = pageSection_.size();
  bool firstOfSection = pages == 1 || pageSection_[pages - 2] != pageSection_.back();
  double y = kind == BandKind::PageHeader ? pg.top : bodyBottom_;
  size_t frameBand = 0, sumIndex = 0;
  for (const LayoutBand& band : layout_.bands) {
    if (band.kind != BandKind::PageHeader && band.kind != BandKind::PageFooter) continue;
    const BandValues* source = frame >= 0 ? &flow_.frames[frame].bands[frameBand] : nullptr;
    ++frameBand;
    size_t firstSum = sumIndex;
    for (const auto& it : band.items)
      if (isSum(it)) ++sumIndex;
    if (band.kind != kind || (band.notFirst && firstOfSection)) continue;
    BandValues values;
    if (source) values = *source;
    values.band = &band;
    values.values.resize(band.items.size());
    size_t s = firstSum;
    for (size_t i = 0; i < band.items.size(); ++i) {
      if (!isSum(band.items[i])) continue;
      const DecimalSum& sum = band.items[i].scopeLevel < 0 ? pageSums_[s] : reportSums[s];
      values.values[i] = ReportValue::ofNumber(sum.value());
      ++s;
    }
    if (values.shown) {
      auto laid = layouter_.layout(values);
      if (!laid.isOk()) return laid.status();
      ReportPage& page = doc_.pages.back();
      for (PagePrimitive p : laid->items) {
        translatePrimitive(p, pg.left, y);
        page.items.push_back(std::move(p));
      }
    }
    y += band.height;
  }
  return Status::ok();
}

Status Paginator::finishPage() {
  if (!pageOpen_) return Status::ok();
  auto frameOf = [&](int64_t r) {
    if (r >= 0 && r < static_cast<int64_t>(flow_.recordFrame.size())) return flow_.recordFrame[r];
    if (!flow_.recordFrame.empty()) return flow_.recordFrame.front();
    return flow_.emptyFrame;
  };
  int64_t first = pageFirstRecord_ >= 0 ? pageFirstRecord_ : lastRecord_ >= 0 ? lastRecord_ : 0;
  int64_t last = pageLastRecord_ >= 0 ? pageLastRecord_ : lastRecord_ >= 0 ? lastRecord_ : 0;
  ZEV_RETURN_IF_ERROR(pagePart(BandKind::PageHeader, frameOf(first), reportSumsBefore_));
  ZEV_RETURN_IF_ERROR(pagePart(BandKind::PageFooter, frameOf(last), reportSums_));
  pageOpen_ = false;
  return sink_ ? emitPage() : Status::ok();
}

// The finished page goes to the sink with its page numbers.
Status Paginator::emitPage() {
  const size_t n = pageSection_.size();
  const int section = pageSection_.back();
  sectionSeen_ = n >= 2 && pageSection_[n - 2] == section ? sectionSeen_ + 1 : 1;
  const int count = sectionPages_ && section < static_cast<int>(sectionPages_->size()) ? (*sectionPages_)[section]
                                                                                       : sectionSeen_;
  ReportPage page = std::move(doc_.pages.back());
  doc_.pages.pop_back();
  resolvePage(page, sectionSeen_, count);
  return (*sink_)(std::move(page));
}

std::vector<int> Paginator::sectionPageCounts() const {
  std::vector<int> count(section_ + 1, 0);
  for (int s : pageSection_) ++count[s];
  return count;
}

Result<ReportDocument> Paginator::run(const PageSink& sink, const std::vector<int>& sectionPages) {
  sink_ = &sink;
  sectionPages_ = &sectionPages;
  auto doc = run();
  sink_ = nullptr;
  sectionPages_ = nullptr;
  return doc;
}

// The record's values count for the page on which its first band lands.
void Paginator::countRecord(int64_t record) {
  pendingRecord_ = -1;
  if (pageFirstRecord_ < 0) pageFirstRecord_ = record;
  pageLastRecord_ = lastRecord_ = record;
  if (flow_.recordSumInputs.empty()) return;
  const auto& inputs = flow_.recordSumInputs[record];
  for (size_t i = 0; i < inputs.size(); ++i) {
    // An overflow here was already refused while the values were collected.
    (void)pageSums_[i].add(inputs[i]);
    (void)reportSums_[i].add(inputs[i]);
  }
}

double Paginator::keepWithNextHeight(size_t index) const {
  double h = 0;
  for (size_t i = index + 1; i < flow_.entries.size(); ++i) {
    const FlowEntry& e = flow_.entries[i];
    if (e.type == FlowEntry::Type::CloseGroup) break;
    if (e.type != FlowEntry::Type::Band) continue;
    if (e.newPage) break;
    h += e.band.band->height;
    if (e.band.band->kind == BandKind::Detail) break;
  }
  return h;
}

Status Paginator::placeLaid(LaidBand laid, const LayoutBand& band, bool repeated) {
  for (int guard = 0;; ++guard) {
    if (laid.height <= remaining() + kTol) {
      put(laid, !repeated);
      return Status::ok();
    }
    bool splittable = laid.grown && (!band.keep || fresh_);
    if (splittable || fresh_) {
      auto parts = BandLayouter::split(laid, remaining());
      if (parts) {
        put(parts->first, true);
        laid = std::move(parts->second);
      } else if (fresh_) {
        // Not even one line fits on an empty page: print it over the edge
        // rather than loop.
        put(laid, true);
        return Status::ok();
      }
    }
    ZEV_RETURN_IF_ERROR(finishPage());
    ZEV_RETURN_IF_ERROR(startPage());
    if (guard > options_.maxPages) return Status::invalid("Der Bericht lässt sich nicht auf Seiten verteilen.");
  }
}

Status Paginator::placeBand(const FlowEntry& entry, size_t index) {
  const LayoutBand& band = *entry.band.band;
  if (entry.newPage && !fresh_) {
    ZEV_RETURN_IF_ERROR(finishPage());
    ZEV_RETURN_IF_ERROR(startPage());
  }
  auto laid = layouter_.layout(entry.band);
  if (!laid.isOk()) return laid.status();
  if (band.kind == BandKind::GroupHeader && !fresh_) {
    double need = laid->height + keepWithNextHeight(index);
    if (need > remaining() + kTol) {
      ZEV_RETURN_IF_ERROR(finishPage());
      ZEV_RETURN_IF_ERROR(startPage());
    }
  }
  countOnPut_ = band.kind == BandKind::Detail && pendingRecord_ >= 0;
  ZEV_RETURN_IF_ERROR(placeLaid(std::move(*laid), band, false));
  if (band.kind == BandKind::GroupHeader) headerEntries_[band.level].push_back(&entry);
  return Status::ok();
}

Result<ReportDocument> Paginator::run() {
  ZEV_RETURN_IF_ERROR(startPage());
  for (size_t i = 0; i < flow_.entries.size(); ++i) {
    const FlowEntry& e = flow_.entries[i];
    switch (e.type) {
      case FlowEntry::Type::Record:
        if (pendingRecord_ >= 0) countRecord(pendingRecord_);
        pendingRecord_ = e.record;
        break;
      case FlowEntry::Type::OpenGroup:
        if (pendingRecord_ >= 0) countRecord(pendingRecord_);
        for (size_t level = e.level; level < headerEntries_.size(); ++level) headerEntries_[level].clear();
        if (e.newSection) {
          if (fresh_) {
            // Only headers on the page so far: the new section begins on it.
            doc_.pages.pop_back();
            pageSection_.pop_back();
            pageOpen_ = false;
          } else {
            ZEV_RETURN_IF_ERROR(finishPage());
          }
          ++section_;
          ZEV_RETURN_IF_ERROR(startPage());
        } else if (e.newPage && !fresh_) {
          ZEV_RETURN_IF_ERROR(finishPage());
          ZEV_RETURN_IF_ERROR(startPage());
        }
        break;
      case FlowEntry::Type::CloseGroup:
        if (pendingRecord_ >= 0) countRecord(pendingRecord_);
        for (size_t level = e.level; level < headerEntries_.size(); ++level) headerEntries_[level].clear();
        break;
      case FlowEntry::Type::Band:
        if (pendingRecord_ >= 0 && e.band.band->kind != BandKind::Detail) countRecord(pendingRecord_);
        ZEV_RETURN_IF_ERROR(placeBand(e, i));
        break;
    }
  }
  if (pendingRecord_ >= 0) countRecord(pendingRecord_);
  ZEV_RETURN_IF_ERROR(finishPage());
  resolvePlaceholders();
  return std::move(doc_);
}

void Paginator::resolvePlaceholders() {
  if (sink_) return;  // streamed pages were resolved one by one
  std::vector<int> count = sectionPageCounts();
  std::vector<int> seen(section_ + 1, 0);
  for (size_t p = 0; p < doc_.pages.size(); ++p) {
    int s = pageSection_[p];
    resolvePage(doc_.pages[p], ++seen[s], count[s]);
  }
}

void Paginator::resolvePage(ReportPage& page, int number, int count) {
  page.number = number;
  page.count = count;
  for (PagePrimitive& prim : page.items) {
    auto* run = std::get_if<TextRun>(&prim);
    if (!run || !run->placeholders) continue;
    std::string& t = run->text;
    for (auto [key, value] : {std::pair<std::string, int>{"{pages}", page.count}, {"{page}", page.number}})
      for (size_t pos = t.find(key); pos != std::string::npos; pos = t.find(key))
        t.replace(pos, key.size(), std::to_string(value));
    if (run->clip) t = layouter_.fitter().fit(t, run->font, run->w);
    run->placeholders = false;
  }
}

}  // namespace zev::report
