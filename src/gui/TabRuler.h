// The strip above a memo editor that shows its tab stops: a press on a free
// place sets a stop there, a stop dragged along the strip moves, a stop
// dragged off the strip goes. The stops are the memo control's (MemoField);
// while the memo is read-only the strip only shows them.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "gui/DialogLink.h"

namespace zev::gui {

class TabRuler : public QWidget {
 public:
  static constexpr int kHeight = 13;
  TabRuler(DialogRef dialog, int id, QWidget* parent = nullptr);
  void setTextLeft(int x) { textLeft_ = x; update(); }
  int textLeft() const { return textLeft_; }
  QSize sizeHint() const override;
  // Runs after the person set the stops (the edit lays its text out again).
  std::function<void()> onChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::vector<int> stops() const;
  bool editable() const;
  // The stop near x (strip coordinates), -1 when none.
  int stopAt(int x) const;

  DialogRef dialog_;
  int id_;
  int textLeft_ = 0;  // where the edit's text begins, seen from the strip's left edge
  int dragged_ = -1;   // index of the stop being dragged
  int dragPos_ = 0;    // its position while dragged (text coordinates)
  bool dragOff_ = false;
};

}  // namespace zev::gui
