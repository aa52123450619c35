#include "gui/WaitWindowView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/Application.h"
#include "gui/QtUi.h"

namespace zev::gui {

WaitWindowView::WaitWindowView(fw::Application& app, QWidget* parent)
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
  const fw::WaitWindow& w = app_.waitWindow();
  if (!w.isOpen()) {
    hide();
    return;
  }
  text_->setText(QtUi::messageText(w.text()));
  wait_->setText(QString::fromStdString(w.waitText()));
  adjustSize();
  show();
  raise();
}

}  // namespace zev::gui
