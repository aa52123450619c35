// The arrangement of n-up labels on a sheet.
#pragma once

namespace zev::report {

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

}  // namespace zev::report
