// What a page is made of: lines of text, lines, boxes and pictures, placed
// in millimetres from the page's top left corner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "report/FontSpec.h"
#include "report/LayoutItem.h"

class QImage;

namespace zev::report {

// One line of text in the box (x, y, w, h); the renderer aligns it
// horizontally in the box and puts it at the box's top.
struct TextRun {
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
  FontSpec font;
  Align align = Align::Left;
  uint32_t color = 0;
  bool placeholders = false;  // {page} and {pages} still to fill in
  bool clip = false;          // cut to the width when too long
};

struct LineShape {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.2;
  uint32_t color = 0;
};

struct BoxShape {
  double x = 0, y = 0, w = 0, h = 0;
  double width = 0.2;  // 0: no frame
  uint32_t color = 0;
  bool hasFill = false;
  uint32_t fill = 0xffffff;
};

struct Picture {
  double x = 0, y = 0, w = 0, h = 0;
  std::shared_ptr<const QImage> image;
};

using PagePrimitive = std::variant<TextRun, LineShape, BoxShape, Picture>;

// Vertical extent of a primitive.
double primitiveTop(const PagePrimitive& p);
double primitiveBottom(const PagePrimitive& p);
void translatePrimitive(PagePrimitive& p, double dx, double dy);

}  // namespace zev::report
