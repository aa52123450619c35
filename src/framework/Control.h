// One control of a dialog as the dialog model keeps it: id, kind, texts and
// state. The Qt layer shows it; dialogs and tests read and change it through
// the dialog (Dialog), which tells the window about every change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zev::fw {

class BrowseGrid;
class MaskedField;
class MemoField;
class ProgressBar;
class ImageButton;
class ChartModel;

enum class ControlKind {
  Edit,          // single-line edit (a masked edit when it has a MaskedField)
  Memo,          // multi-line edit (MemoField)
  ComboBox,
  CheckBox,
  Radio,
  Button,
  BitmapButton,  // ImageButton: picker and colour buttons
  Static,        // a text the program writes
  GroupBox,
  Page,          // a tab page; its id is a multiple of 1000
  Browse,        // a browse grid (BrowseGrid; a placeholder until the dialog makes one)
  Progress,      // ProgressBar
  Chart,         // ChartModel: figures and the charts drawn from them
};

// Colours are Windows colour values: red in the low byte.
using Colour = int32_t;
inline constexpr Colour kDefaultColour = -1;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGrey = 0x808080;

class Control {
 public:
  Control(int id, ControlKind kind);
  ~Control();
  Control(Control&&) noexcept;
  Control& operator=(Control&&) noexcept;

  int id;
  ControlKind kind;
  // The caption beside an edit, combo box, memo or grid; the own text of a
  // check box, radio button, button, group box or page.
  std::string label;
  // The text of an edit, memo or static control (a masked edit keeps its
  // text in its MaskedField); the edit part of a combo box.
  std::string text;
  bool enabled = true;
  bool visible = true;
  bool readOnly = false;
  bool tabStop = true;
  bool checked = false;  // check boxes and radio buttons
  int radioGroup = 0;    // radio buttons of one group exclude each other
  std::vector<std::string> items;  // combo box entries
  int curSel = -1;                 // selected entry, -1 none
  bool editable = false;           // combo box with an edit part
  int widthChars = 0;              // width in average characters (0: natural)
  int lines = 1;                   // height in text lines (memos, grids)
  int maxLength = 0;               // characters the person may type (0: no limit)
  bool isDefault = false;          // the default push button (Enter)
  Colour textColour = kDefaultColour;
  Colour labelColour = kDefaultColour;
  int page = 0;                    // page id the control lies on, 0 outside the pages
  bool modified = false;           // changed by the person since the last scatter
  size_t caret = 0;                // caret of a memo (masked edits keep their own)
  std::string tip;

  std::unique_ptr<MaskedField> masked;
  std::unique_ptr<MemoField> memo;
  std::unique_ptr<ProgressBar> progress;
  std::unique_ptr<ImageButton> bitmap;
  std::unique_ptr<BrowseGrid> browse;
  std::unique_ptr<ChartModel> chart;

  bool isTextControl() const { return kind == ControlKind::Edit || kind == ControlKind::Memo; }
};

}  // namespace zev::fw
