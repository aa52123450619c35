// One element of a band: a text, a field, a sum or count, a line, a box, an
// image or a QR code. Positions and sizes are millimetres from the band's top left corner.
#pragma once

#include <cstdint>
#include <string>

#include "report/FontSpec.h"

namespace zev::report {

enum class ItemKind {
  Text,        // literal text; {page}, {pages}, {date} are filled in
  Field,       // value of an expression
  Sum,         // sum of an expression over a group, the report or a page
  Count,       // number of records (optionally those meeting a condition)
  Line,        // from (x, y) to (x2, y2)
  Box,         // rectangle, optionally filled
  Image,       // picture file named in the layout
  ImageField,  // picture file named by an expression
  QrCode,      // QR code (error correction M) of the text an expression gives
};

enum class Align { Left, Right, Centre };
enum class VAlign { Top, Middle, Bottom };

// Where a sum or count collects its records.
enum class SumScope {
  Default,  // decided by the band: its group, the page for page bands, else the report
  Group,    // the group named in scopeGroup
  Report,
  Page,
};

struct LayoutItem {
  ItemKind kind = ItemKind::Text;
  int line = 0;  // line of the layout file, for messages

  double x = 0, y = 0, w = 0, h = 0;  // mm; lines: w and h hold x2 and y2
  std::string value;                  // literal text, expression or file name
  std::string condition;              // "if": shown only when true (expression)

  FontSpec font;
  Align align = Align::Left;
  VAlign valign = VAlign::Top;
  std::string format;  // number, date or logical format
  uint32_t color = 0x000000;
  bool hasFill = false;
  uint32_t fill = 0xffffff;
  double penWidth = 0.2;  // mm, lines and boxes

  bool wrap = false;    // break the text into lines within the width
  bool grow = false;    // wrap, and make the band taller for more lines
  bool shrink = false;  // take no room when the value is blank
  bool fit = false;     // a text too wide for one line is set smaller (to 80 %) before it is cut
  bool keepRatio = true;

  SumScope scope = SumScope::Default;
  std::string scopeGroup;
  int scopeLevel = 0;  // resolved: 0 report, 1.. groups, -1 page

  std::string csvName;  // column caption of the export; empty: the expression
  bool csv = true;      // detail fields take part in the export
  bool csvGiven = false;  // "csv=" was written (the statistic export takes captions unless "csv=no")

  bool hasExpression() const {
    return kind == ItemKind::Field || kind == ItemKind::Sum || kind == ItemKind::ImageField ||
           kind == ItemKind::QrCode ||
           (kind == ItemKind::Count && !value.empty());
  }
  bool isTextLike() const {
    return kind == ItemKind::Text || kind == ItemKind::Field || kind == ItemKind::Sum ||
           kind == ItemKind::Count;
  }
};

}  // namespace zev::report
