// A report layout: page set-up or label sheet, fonts, groups and bands, as
// read from a layout file (see docs/report-layouts.md).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/FontSpec.h"
#include "report/LayoutBand.h"

namespace zev::report {

struct PageSetup {
  std::string sizeName = "A4";  // A4, A5, A3, Letter, Legal, or "" for a custom size
  double width = 210, height = 297;  // mm, already turned for landscape
  bool landscape = false;
  double left = 15, top = 15, right = 15, bottom = 15;  // margins, mm

  double bodyWidth() const { return width - left - right; }
  double bodyHeight() const { return height - top - bottom; }
};

// A sheet of n-up labels: every record fills one label.
struct LabelSheet {
  int columns = 1, rows = 1;
  double width = 0, height = 0;       // one label, mm
  double hpitch = 0, vpitch = 0;      // distance of label origins, mm
  double left = 0, top = 0;           // first label's origin from the sheet edge, mm
  bool across = true;                 // fill rows first (false: columns first)
  int skip = 0;                       // positions left empty on the first sheet

  int perSheet() const { return columns * rows; }
};

struct LayoutGroup {
  std::string name;
  std::string expression;
  int line = 0;
  bool newPage = false;    // every group after the first begins a new page
  bool repeat = false;     // the header is printed again at the top of a new page
  bool resetPage = false;  // page numbers and count start again with the group
};

struct Layout {
  std::string fileName;             // for messages
  std::filesystem::path directory;  // pictures are found relative to it
  std::string title;
  PageSetup page;
  std::optional<LabelSheet> labels;
  FontSpec defaultFont;
  std::map<std::string, FontSpec> fonts;
  std::vector<LayoutGroup> groups;  // outermost first
  std::vector<LayoutBand> bands;    // in file order

  // Bands of one kind, in file order; for group bands only those of the group.
  std::vector<const LayoutBand*> bandsOf(BandKind kind, int level = 0) const;
  // The German prefix of every message about this layout:
  // "Fehler im Layout >X.RRW<, Zeile 12: ".
  std::string errorPrefix(int line) const;
};

}  // namespace zev::report
