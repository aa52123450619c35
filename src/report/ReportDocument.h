// A report laid out on pages: positioned texts, lines, boxes and pictures in
// millimetres from the page's top left corner. Renderers paint it on PDF,
// page images for the preview, or a printer.
#pragma once

#include <string>
#include <vector>

#include "report/Layout.h"
#include "report/PagePrimitive.h"

namespace zev::report {

struct ReportPage {
  std::vector<PagePrimitive> items;
  int number = 1;  // within its page-number section
  int count = 1;   // pages of that section
};

struct ReportDocument {
  std::string title;
  PageSetup page;  // paper size and orientation (margins are already applied)
  std::vector<ReportPage> pages;
};

}  // namespace zev::report
