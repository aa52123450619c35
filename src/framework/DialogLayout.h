// The declaration of a dialog's controls and their arrangement, written in
// the dialog's declare():
//
//   void declare(DialogLayout& d) override {
//     auto& page = d.page(1000, "Person");
//     auto& name = page.group(1100, "Name");
//     name.row().combo(1101, "Anrede", 8, {"Herr", "Frau"}).edit(1102, "Titel", 10);
//     name.row().edit(1103, "Vorname", 20).edit(1104, "Name", 25);
//     name.row().date(1105, "Geburtsdatum").number(1106, "Beitrag", "@E 9999.99");
//     d.buttons().button(IDOK, "OK", true).button(IDCANCEL, "Abbrechen");
//   }
//
// A box (the dialog, a page, a group box, a column) stacks its contents from
// top to bottom. Its rows share one grid: the n-th field of every row has its
// caption in the same column and its control in the next, so captions and
// fields line up down the box. Widths are in average characters. Pages at
// the top of the dialog become the tabs of one tab widget.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/Control.h"

namespace zev::fw {

class Dialog;

// A node of the arrangement the window layer walks.
struct LayoutNode {
  enum class Kind {
    Box,        // stacks its children; `id` set for a page or a group box
    Columns,    // boxes side by side
    Row,        // a line of cells in its box's grid
    Cell,       // one field: caption + controls (`ids`, the first one captioned)
    ButtonBar,  // push buttons along the bottom, right-aligned
    Stretch,    // free room
  };
  Kind kind = Kind::Box;
  int id = 0;             // page or group box id
  std::vector<int> ids;   // controls of a cell or a button bar
  int span = 1;           // cells a cell reaches over
  std::vector<std::unique_ptr<LayoutNode>> children;
};

class LayoutRow;
class LayoutButtons;

class LayoutBox {
 public:
  LayoutBox(Dialog& dialog, LayoutNode& node, int page) : dialog_(dialog), node_(node), page_(page) {}

  LayoutRow& row();
  // A group box with a caption.
  LayoutBox& group(int id, std::string caption);
  // A tab page (id a multiple of 1000) with its title.
  LayoutBox& page(int id, std::string title);
  // Boxes side by side: call column() or group() on the result.
  LayoutBox& columns();
  LayoutBox& column();
  LayoutButtons& buttons();
  LayoutBox& stretch();

  LayoutNode& node() { return node_; }

 private:
  LayoutBox& addBox(LayoutNode::Kind kind, int id, int page);

  Dialog& dialog_;
  LayoutNode& node_;
  int page_;
  std::vector<std::unique_ptr<LayoutBox>> boxes_;
  std::vector<std::unique_ptr<LayoutRow>> rows_;
  std::unique_ptr<LayoutButtons> buttons_;
};

class LayoutRow {
 public:
  LayoutRow(Dialog& dialog, LayoutNode& node, int page) : dialog_(dialog), node_(node), page_(page) {}

  // Fields: caption and control in one cell.
  LayoutRow& edit(int id, std::string caption, int widthChars, int maxLength = 0);
  LayoutRow& masked(int id, std::string caption, std::string picture, int widthChars = 0);
  LayoutRow& date(int id, std::string caption);
  LayoutRow& number(int id, std::string caption, std::string picture);
  LayoutRow& memo(int id, std::string caption, int widthChars, int lines);
  LayoutRow& combo(int id, std::string caption, int widthChars, std::vector<std::string> items = {},
                   bool editable = false);
  LayoutRow& browse(int id, std::string caption, int widthChars, int lines);
  LayoutRow& progress(int id, std::string caption, int widthChars);
  // Figures and charts (ChartModel), `lines` text lines high.
  LayoutRow& chart(int id, std::string caption, int widthChars, int lines);
  // A text the program writes (looked-up names, stamps, sums).
  LayoutRow& text(int id, std::string caption, int widthChars);
  // Controls that carry their own text, in the control column.
  LayoutRow& check(int id, std::string text);
  LayoutRow& radio(int id, std::string text, int group);
  LayoutRow& button(int id, std::string text);
  // Beside the previous control, in the same cell: a picker button or a
  // short text (the name a looked-up code stands for).
  LayoutRow& picker(int id, std::string bmpUp = "BUTT_BR1_U", std::string bmpPressed = "BUTT_BR1_P");
  LayoutRow& note(int id, int widthChars);
  // An empty cell, and a cell reaching over n cells.
  LayoutRow& skip();
  LayoutRow& span(int cells);

 private:
  Control& field(int id, ControlKind kind, std::string caption);
  Control& beside(int id, ControlKind kind);

  Dialog& dialog_;
  LayoutNode& node_;
  int page_;
};

class LayoutButtons {
 public:
  LayoutButtons(Dialog& dialog, LayoutNode& node, int page) : dialog_(dialog), node_(node), page_(page) {}
  LayoutButtons& button(int id, std::string text, bool isDefault = false);

 private:
  Dialog& dialog_;
  LayoutNode& node_;
  int page_;
};

class DialogLayout : public LayoutBox {
 public:
  explicit DialogLayout(Dialog& dialog) : LayoutBox(dialog, root_, 0) {}
  const LayoutNode& root() const { return root_; }

 private:
  LayoutNode root_;
};

}  // namespace zev::fw
