#include "report/Layout.h"

namespace zev::report {

const char* bandKindName(BandKind kind) {
  switch (kind) {
    case BandKind::Title: return "title";
    case BandKind::PageHeader: return "pageheader";
    case BandKind::GroupHeader: return "groupheader";
    case BandKind::Detail: return "detail";
    case BandKind::GroupFooter: return "groupfooter";
    case BandKind::Summary: return "summary";
    case BandKind::PageFooter: return "pagefooter";
  }
  return "";
}

std::vector<const LayoutBand*> Layout::bandsOf(BandKind kind, int level) const {
  std::vector<const LayoutBand*> out;
  for (const auto& b : bands)
    if (b.kind == kind && (level == 0 || b.level == level)) out.push_back(&b);
  return out;
}

std::string Layout::errorPrefix(int line) const {
  std::string s = "Fehler im Layout >" + fileName + "<";
  if (line > 0) s += ", Zeile " + std::to_string(line);
  return s + ": ";
}

}  // namespace zev::report
