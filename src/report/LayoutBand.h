// A band of a layout: a horizontal strip printed once per occasion (per
// page, per group change, per record, ...).
#pragma once

#include <string>
#include <vector>

#include "report/LayoutItem.h"

namespace zev::report {

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// The keyword of a band kind in a layout file ("pageheader", ...).
const char* bandKindName(BandKind kind);

struct LayoutBand {
  BandKind kind = BandKind::Detail;
  int line = 0;
  std::string group;  // group header and footer: the group's name
  int level = 0;      // resolved: 1.. for group bands
  double height = 0;  // mm
  bool keep = false;     // never split over two pages
  bool newPage = false;  // begins a new page
  bool notFirst = false; // page header/footer: not on the first page of a section
  std::string condition; // "if": printed only when true
  std::vector<LayoutItem> items;
};

}  // namespace zev::report
