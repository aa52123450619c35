#include "report/LabelPaginator.h"

namespace zev::report {
namespace {

constexpr double kTol = 0.01;

// Keeps what lies inside the label; a line of text that would reach into
// the next label is left out.
void clipToLabel(LaidBand& laid, double height) {
  std::vector<PagePrimitive> kept;
  for (PagePrimitive& p : laid.items) {
    if (primitiveTop(p) >= height - kTol) continue;
    if (primitiveBottom(p) > height + kTol) {
      if (auto* b = std::get_if<BoxShape>(&p)) b->h = height - b->y;
      else if (auto* l = std::get_if<LineShape>(&p)) {
        l->y1 = std::min(l->y1, height);
        l->y2 = std::min(l->y2, height);
      } else continue;
    }
    kept.push_back(std::move(p));
  }
  laid.items = std::move(kept);
}

}  // namespace

Result<ReportDocument> LabelPaginator::run() {
  const Layout& layout = *flow_.layout;
  const LabelSheet& sheet = *layout.labels;
  ReportDocument doc;
  doc.title = layout.title;
  doc.page = layout.page;
  const int perSheet = sheet.perSheet();
  // Positions already used on the sheet put into the printer.
  int64_t position = (options_.labelSkip >= 0 ? options_.labelSkip : sheet.skip) % perSheet;
  for (const FlowEntry& e : flow_.entries) {
    if (e.type != FlowEntry::Type::Band) continue;
    auto laid = layouter_.layout(e.band);
    if (!laid.isOk()) return laid.status();
    int64_t sheetIndex = position / perSheet;
    int cell = static_cast<int>(position % perSheet);
    if (sheetIndex >= options_.maxPages)
      return Status::invalid("Der Bericht hätte mehr als " + std::to_string(options_.maxPages) + " Seiten.");
    while (static_cast<int64_t>(doc.pages.size()) <= sheetIndex) doc.pages.emplace_back();
    int col = sheet.across ? cell % sheet.columns : cell / sheet.rows;
    int row = sheet.across ? cell / sheet.columns : cell % sheet.rows;
    clipToLabel(*laid, sheet.height);
    ReportPage& page = doc.pages[sheetIndex];
    for (PagePrimitive& p : laid->items) {
      translatePrimitive(p, sheet.left + col * sheet.hpitch, sheet.top + row * sheet.vpitch);
      page.items.push_back(std::move(p));
    }
    ++position;
  }
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    doc.pages[i].number = static_cast<int>(i) + 1;
    doc.pages[i].count = static_cast<int>(doc.pages.size());
  }
  return doc;
}

}  // namespace zev::report
