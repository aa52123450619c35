#include "gui/ProgressBarWidget.h"

#include <QPainter>

#include "framework/Dialog.h"
#include "framework/ProgressBar.h"
#include "gui/GuiColours.h"

namespace zev::gui {

ProgressBarWidget::ProgressBarWidget(DialogRef dialog, int id, QWidget* parent)
    : QWidget(parent), dialog_(std::move(dialog)), id_(id) {
  setFocusPolicy(Qt::NoFocus);  // the bar never keeps the focus
}

QSize ProgressBarWidget::sizeHint() const { return {200, fontMetrics().height() + 6}; }

QSize ProgressBarWidget::minimumSizeHint() const { return {50, fontMetrics().height() + 6}; }

void ProgressBarWidget::paintEvent(QPaintEvent*) {
  fw::Dialog* d = dialog_->dialog;
  const fw::Control* c = d ? d->findControl(id_) : nullptr;
  if (!c || !c->progress) return;
  const fw::ProgressBar& p = *c->progress;
  QPainter painter(this);
  QRect all = rect();
  int done = p.doneWidth(all.width());
  QRect donePart(all.left(), all.top(), done, all.height());
  QRect restPart(all.left() + done, all.top(), all.width() - done, all.height());
  QString text = QString::fromStdString(p.text());
  painter.fillRect(donePart, toQColor(p.doneBack));
  painter.fillRect(restPart, toQColor(p.restBack));
  painter.setClipRect(donePart);
  painter.setPen(toQColor(p.doneText));
  painter.drawText(all, Qt::AlignCenter, text);
  painter.setClipRect(restPart);
  painter.setPen(toQColor(p.restText));
  painter.drawText(all, Qt::AlignCenter, text);
  painter.setClipping(false);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(all.adjusted(0, 0, -1, -1));
}

}  // namespace zev::gui
