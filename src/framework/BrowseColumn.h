// One column of a browse grid as a dialog declares it:
//
//   std::vector<BrowseColumn> cols = {
//       BrowseColumn::field("MITGNR", "Mitgliedsnr.", 90),
//       BrowseColumn::field("BETRAG", "Betrag", 70, 'N').withPicture("@E 9999.99"),
//       BrowseColumn::computed("Summe", 80, [](xbase::WorkArea& a) { return Value(...); }),
//   };
//
// Types: "C", "I", "S", "A", "Z" show the field's text; "N", "J", "M" a
// number (with the column picture when there is one); "D" a date; "L" "T" or
// "F"; "B", "R", "P", "E" the result of a block. Number-like types ("N",
// "S", "R") are right-aligned. A width of 0 declares a column that is never
// shown but still counts in the declared numbering.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "framework/Control.h"
#include "framework/Value.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::fw {

struct BrowseColumn {
  std::string fieldName;                             // element 1: field
  std::function<Value(xbase::WorkArea&)> block;      // element 1: block of the computed types
  char type = 'C';                                   // element 2
  int editFlag = 0;                                  // element 3: 3 = editable inline
  int width = 80;                                    // element 4: pixels; 0 = never shown
  std::string title;                                 // element 5
  std::vector<std::string> images;                   // element 6: bitmaps or brushes
  // Element 7: text colour (-1 keeps), picture, setter for inline editing,
  // background (-1 keeps).
  std::function<Colour(const std::string& text, int64_t record)> textColour;
  std::string picture;
  std::function<Status(int64_t record, const std::string& text)> setter;
  std::function<Colour(const std::string& text, int64_t record)> background;
  int declared = 0;  // its number in the declared description (1-based), set by the grid

  static BrowseColumn field(std::string name, std::string title, int width, char type = 'C') {
    BrowseColumn c;
    c.fieldName = std::move(name);
    c.title = std::move(title);
    c.width = width;
    c.type = type;
    return c;
  }
  static BrowseColumn computed(std::string title, int width, std::function<Value(xbase::WorkArea&)> block,
                               char type = 'B') {
    BrowseColumn c;
    c.block = std::move(block);
    c.title = std::move(title);
    c.width = width;
    c.type = type;
    return c;
  }
  BrowseColumn& withPicture(std::string p) {
    picture = std::move(p);
    return *this;
  }
  BrowseColumn& editable(std::function<Status(int64_t, const std::string&)> set = nullptr) {
    editFlag = 3;
    setter = std::move(set);
    return *this;
  }
  BrowseColumn& colours(std::function<Colour(const std::string&, int64_t)> text,
                        std::function<Colour(const std::string&, int64_t)> back = nullptr) {
    textColour = std::move(text);
    background = std::move(back);
    return *this;
  }

  bool rightAligned() const { return type == 'N' || type == 'S' || type == 'R'; }
  bool computedType() const { return type == 'B' || type == 'R' || type == 'P' || type == 'E'; }
  bool imageType() const { return type == 'I' || type == 'J' || type == 'P' || type == 'A' || type == 'E'; }
};

}  // namespace zev::fw
