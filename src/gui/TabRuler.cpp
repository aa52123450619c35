#include "gui/TabRuler.h"

#include <QMouseEvent>
#include <cstdlib>
#include <algorithm>
#include <QPainter>

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "framework/MemoField.h"

namespace zev::gui {
namespace {

constexpr int kGrip = 4;       // a press this near a stop takes it
constexpr int kOffStrip = 12;  // dragged this far above or below, a stop goes

}  // namespace

TabRuler::TabRuler(DialogRef dialog, int id, QWidget* parent) : QWidget(parent), dialog_(std::move(dialog)), id_(id) {
  setFixedHeight(kHeight);
  setMouseTracking(false);
  setToolTip(QStringLiteral("Tabulatoren: Klick setzt, Ziehen verschiebt, aus der Leiste ziehen entfernt"));
}

QSize TabRuler::sizeHint() const { return {100, kHeight}; }

std::vector<int> TabRuler::stops() const {
  fw::Dialog* d = dialog_->dialog;
  const fw::Control* c = d ? d->findControl(id_) : nullptr;
  if (!c || !c->memo) return {};
  std::vector<int> out;
  for (int t : c->memo->tabs())
    if (t > 0) out.push_back(t);
  return out;
}

bool TabRuler::editable() const {
  fw::Dialog* d = dialog_->dialog;
  const fw::Control* c = d ? d->findControl(id_) : nullptr;
  return c && c->memo && c->enabled && !c->readOnly && d->isEnabled();
}

int TabRuler::stopAt(int x) const {
  const std::vector<int> s = stops();
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i] + textLeft_ - x) <= kGrip) return static_cast<int>(i);
  return -1;
}

void TabRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, height() - 1, width(), height() - 1);
  // A tick every 10 pixels of text, a longer one every 50.
  for (int x = 0; textLeft_ + x < width(); x += 10) {
    const int len = x % 50 == 0 ? 4 : 2;
    p.drawLine(textLeft_ + x, height() - 1 - len, textLeft_ + x, height() - 1);
  }
  p.setPen(QPen(palette().color(QPalette::WindowText), 2));
  std::vector<int> s = stops();
  if (dragged_ >= 0 && dragged_ < static_cast<int>(s.size())) {
    if (dragOff_) s.erase(s.begin() + dragged_);
    else s[static_cast<size_t>(dragged_)] = dragPos_;
  }
  // Each stop as a left-tab mark: a stem and a foot to the right.
  for (int t : s) {
    const int x = textLeft_ + t;
    p.drawLine(x, 2, x, height() - 3);
    p.drawLine(x, height() - 3, x + 4, height() - 3);
  }
}

void TabRuler::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !editable()) return;
  const int x = static_cast<int>(e->position().x());
  dragged_ = stopAt(x);
  if (dragged_ < 0) {
    // A new stop where the strip was pressed.
    std::vector<int> s = stops();
    const int pos = x - textLeft_;
    if (pos <= 0 || s.size() >= fw::MemoField::kMaxTabs) return;
    s.push_back(pos);
    dialog_->dialog->findControl(id_)->memo->userSetTabs(std::move(s));
    if (onChanged) onChanged();
    dragged_ = stopAt(x);
  }
  dragPos_ = x - textLeft_;
  dragOff_ = false;
  update();
}

void TabRuler::mouseMoveEvent(QMouseEvent* e) {
  if (dragged_ < 0) return;
  const int y = static_cast<int>(e->position().y());
  dragPos_ = std::max(1, static_cast<int>(e->position().x()) - textLeft_);
  dragOff_ = y < -kOffStrip || y > height() + kOffStrip;
  update();
}

void TabRuler::mouseReleaseEvent(QMouseEvent* e) {
  if (dragged_ < 0 || e->button() != Qt::LeftButton) return;
  mouseMoveEvent(e);
  std::vector<int> s = stops();
  if (dragged_ < static_cast<int>(s.size()) && editable()) {
    if (dragOff_) s.erase(s.begin() + dragged_);
    else s[static_cast<size_t>(dragged_)] = dragPos_;
    dialog_->dialog->findControl(id_)->memo->userSetTabs(std::move(s));
    if (onChanged) onChanged();
  }
  dragged_ = -1;
  dragOff_ = false;
  update();
}

}  // namespace zev::gui
