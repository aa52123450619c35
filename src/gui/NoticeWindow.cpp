#include "gui/NoticeWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/Application.h"
#include "gui/QtUi.h"

namespace zev::gui {

NoticeWindow::NoticeWindow(fw::Application& app, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), app_(app) {
  setWindowTitle(QStringLiteral("Hinweis"));
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setMinimumWidth(260);
  layout->addWidget(text_);
  auto* row = new QHBoxLayout;
  count_ = new QLabel(this);
  count_->setEnabled(false);
  row->addWidget(count_);
  row->addStretch(1);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { app_.notice().ok(); });
  row->addWidget(ok_);
  layout->addLayout(row);
}

QString NoticeWindow::text() const { return text_->text(); }

void NoticeWindow::follow() {
  const fw::Notice& msg = app_.notice();
  if (!msg.isOpen()) {
    if (!isVisible()) return;
    hide();
    if (previous_) previous_->activateWindow();
    previous_ = nullptr;
    return;
  }
  text_->setText(QtUi::messageText(msg.text()));
  count_->setText(QString::number(msg.secondsLeft()) + QStringLiteral(" s"));
  if (!isVisible()) {
    adjustSize();
    QWidget* over = QtUi::workingWindow(&app_);
    if (over == this) over = parentWidget();
    previous_ = over;
    if (over && over->isVisible()) move(over->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    setAttribute(Qt::WA_ShowWithoutActivating, msg.focusDialog() == fw::kNoWindow);
    show();
    // A notice about the clerk's entry (it names the field to go back to)
    // takes the keyboard: Return closes it. One that only informs leaves
    // the keyboard where the clerk types.
    if (msg.focusDialog() != fw::kNoWindow) {
      activateWindow();
      ok_->setFocus(Qt::ActiveWindowFocusReason);
    } else {
      previous_ = nullptr;
    }
  }
  raise();
}

}  // namespace zev::gui
