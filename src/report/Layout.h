// A report layout: page set-up or label sheet, fonts, groups and bands, as
// read from a layout file (see docs/report-layouts.md).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/FontSpec.h"
#include "report/LabelSheet.h"
#include "report/LayoutBand.h"
#include "report/LayoutGroup.h"
#include "report/LayoutRelation.h"
#include "report/PageSetup.h"

namespace zev::report {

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
  std::vector<LayoutRelation> relations;  // related tables (the table-backed source positions them)

  // Bands of one kind, in file order; for group bands only those of the group.
  std::vector<const LayoutBand*> bandsOf(BandKind kind, int level = 0) const;
  // The German prefix of every message about this layout:
  // "Fehler im Layout >X.RRW<, Zeile 12: ".
  std::string errorPrefix(int line) const;
};

}  // namespace zev::report
