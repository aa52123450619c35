#include "gui/WaitWindowView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/QD_APP.h"
#include "gui/QtUi.h"

namespace zev::gui {

WaitWindowView::WaitWindowView(fw::QD_APP& app, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), app_(app) {
  setCursor(Qt::WaitCursor);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(20, 14, 20, 14);
  text_ = new QLabel(this);
  wait_ = new QLabel(this);
  text_->setAlignment(Qt::AlignCenter);
  wait_->setAlignment(Qt::AlignCenter);
  frame->addWidget(text_);
  frame->addWidget(wait_);
  setMinimumWidth(120);
}

void WaitWindowView::follow() {
  const fw::WaitWindow& w = app_.oWait();
  if (!w.IsOpen()) {
    hide();
    return;
  }
  text_->setText(QtUi::messageText(w.Text()));
  wait_->setText(QString::fromStdString(w.WaitText()));
  adjustSize();
  show();
  raise();
}

}  // namespace zev::gui
