#include "framework/DialogLayout.h"

#include "framework/Dialog.h"
#include "framework/ImageButton.h"
#include "framework/MaskedField.h"
#include "framework/MaskPicture.h"
#include "framework/MemoField.h"
#include "framework/ChartModel.h"
#include "framework/ProgressBar.h"

namespace zev::fw {
namespace {

std::unique_ptr<LayoutNode> makeNode(LayoutNode::Kind kind, int id = 0) {
  auto n = std::make_unique<LayoutNode>();
  n->kind = kind;
  n->id = id;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Boxes

LayoutBox& LayoutBox::addBox(LayoutNode::Kind kind, int id, int page) {
  node_.children.push_back(makeNode(kind, id));
  boxes_.push_back(std::make_unique<LayoutBox>(dialog_, *node_.children.back(), page));
  return *boxes_.back();
}

LayoutRow& LayoutBox::row() {
  node_.children.push_back(makeNode(LayoutNode::Kind::Row));
  rows_.push_back(std::make_unique<LayoutRow>(dialog_, *node_.children.back(), page_));
  return *rows_.back();
}

LayoutBox& LayoutBox::group(int id, std::string caption) {
  dialog_.addDeclaredControl(id, ControlKind::GroupBox, page_).label = std::move(caption);
  return addBox(LayoutNode::Kind::Box, id, page_);
}

LayoutBox& LayoutBox::page(int id, std::string title) {
  dialog_.addDeclaredControl(id, ControlKind::Page, 0).label = std::move(title);
  return addBox(LayoutNode::Kind::Box, id, id);
}

LayoutBox& LayoutBox::columns() { return addBox(LayoutNode::Kind::Columns, 0, page_); }

LayoutBox& LayoutBox::column() { return addBox(LayoutNode::Kind::Box, 0, page_); }

LayoutButtons& LayoutBox::buttons() {
  if (!buttons_) {
    node_.children.push_back(makeNode(LayoutNode::Kind::ButtonBar));
    buttons_ = std::make_unique<LayoutButtons>(dialog_, *node_.children.back(), page_);
  }
  return *buttons_;
}

LayoutBox& LayoutBox::stretch() {
  node_.children.push_back(makeNode(LayoutNode::Kind::Stretch));
  return *this;
}

// ---------------------------------------------------------------------------
// Rows

Control& LayoutRow::field(int id, ControlKind kind, std::string caption) {
  Control& c = dialog_.addDeclaredControl(id, kind, page_);
  c.label = std::move(caption);
  auto cell = makeNode(LayoutNode::Kind::Cell);
  cell->ids.push_back(id);
  node_.children.push_back(std::move(cell));
  return c;
}

Control& LayoutRow::beside(int id, ControlKind kind) {
  Control& c = dialog_.addDeclaredControl(id, kind, page_);
  if (node_.children.empty()) node_.children.push_back(makeNode(LayoutNode::Kind::Cell));
  node_.children.back()->ids.push_back(id);
  return c;
}

LayoutRow& LayoutRow::edit(int id, std::string caption, int widthChars, int maxLength) {
  Control& c = field(id, ControlKind::Edit, std::move(caption));
  c.widthChars = widthChars;
  c.maxLength = maxLength;
  return *this;
}

LayoutRow& LayoutRow::masked(int id, std::string caption, std::string picture, int widthChars) {
  Control& c = field(id, ControlKind::Edit, std::move(caption));
  MaskedField& m = dialog_.newMasked(id, Value(std::string()), picture);
  c.widthChars = widthChars > 0 ? widthChars : std::max(m.maxLength(), 4);
  return *this;
}

LayoutRow& LayoutRow::date(int id, std::string caption) {
  Control& c = field(id, ControlKind::Edit, std::move(caption));
  dialog_.newMasked(id, Value(Date()), "@D");
  c.widthChars = 10;
  return *this;
}

LayoutRow& LayoutRow::number(int id, std::string caption, std::string picture) {
  Control& c = field(id, ControlKind::Edit, std::move(caption));
  MaskPicture p = MaskPicture::parse(picture);
  size_t point = p.templ().find(U'.');
  int decimals = point == std::u32string::npos ? 0 : static_cast<int>(p.templ().size() - point - 1);
  MaskedField& m = dialog_.newMasked(id, Value(Decimal(0, decimals)), picture);
  c.widthChars = std::max(m.maxLength(), 4);
  return *this;
}

LayoutRow& LayoutRow::memo(int id, std::string caption, int widthChars, int lines) {
  Control& c = field(id, ControlKind::Memo, std::move(caption));
  c.memo = std::make_unique<MemoField>();
  c.widthChars = widthChars;
  c.lines = lines;
  return *this;
}

LayoutRow& LayoutRow::combo(int id, std::string caption, int widthChars, std::vector<std::string> items,
                            bool editable) {
  Control& c = field(id, ControlKind::ComboBox, std::move(caption));
  c.widthChars = widthChars;
  c.items = std::move(items);
  c.editable = editable;
  return *this;
}

LayoutRow& LayoutRow::browse(int id, std::string caption, int widthChars, int lines) {
  Control& c = field(id, ControlKind::Browse, std::move(caption));
  c.widthChars = widthChars;
  c.lines = lines;
  return *this;
}

LayoutRow& LayoutRow::progress(int id, std::string caption, int widthChars) {
  Control& c = field(id, ControlKind::Progress, std::move(caption));
  c.progress = std::make_unique<ProgressBar>();
  c.widthChars = widthChars;
  c.tabStop = false;
  return *this;
}

LayoutRow& LayoutRow::chart(int id, std::string caption, int widthChars, int lines) {
  Control& c = field(id, ControlKind::Chart, std::move(caption));
  c.chart = std::make_unique<ChartModel>();
  c.widthChars = widthChars;
  c.lines = lines;
  c.tabStop = false;
  return *this;
}

LayoutRow& LayoutRow::text(int id, std::string caption, int widthChars) {
  Control& c = field(id, ControlKind::Static, std::move(caption));
  c.widthChars = widthChars;
  c.tabStop = false;
  return *this;
}

LayoutRow& LayoutRow::check(int id, std::string text) {
  field(id, ControlKind::CheckBox, std::move(text));
  return *this;
}

LayoutRow& LayoutRow::radio(int id, std::string text, int group) {
  field(id, ControlKind::Radio, std::move(text)).radioGroup = group;
  return *this;
}

LayoutRow& LayoutRow::button(int id, std::string text) {
  field(id, ControlKind::Button, std::move(text));
  return *this;
}

LayoutRow& LayoutRow::picker(int id, std::string bmpUp, std::string bmpPressed) {
  Control& c = beside(id, ControlKind::BitmapButton);
  c.bitmap = std::make_unique<ImageButton>(std::move(bmpUp), std::move(bmpPressed));
  // Tab goes from field to field; the lookup is one click (or its key) away.
  c.tabStop = false;
  return *this;
}

LayoutRow& LayoutRow::note(int id, int widthChars) {
  Control& c = beside(id, ControlKind::Static);
  c.widthChars = widthChars;
  c.tabStop = false;
  return *this;
}

LayoutRow& LayoutRow::skip() {
  node_.children.push_back(makeNode(LayoutNode::Kind::Cell));
  return *this;
}

LayoutRow& LayoutRow::span(int cells) {
  if (!node_.children.empty()) node_.children.back()->span = std::max(cells, 1);
  return *this;
}

// ---------------------------------------------------------------------------
// Buttons

LayoutButtons& LayoutButtons::button(int id, std::string text, bool isDefault) {
  Control& c = dialog_.addDeclaredControl(id, ControlKind::Button, page_);
  c.label = std::move(text);
  c.isDefault = isDefault;
  node_.ids.push_back(id);
  return *this;
}

}  // namespace zev::fw
