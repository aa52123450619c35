#include "gui/NoticeWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/Application.h"
#include "gui/QtUi.h"

namespace zev::gui {

NoticeWindow::NoticeWindow(fw::Application& app, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), app_(app) {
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
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { app_.notice().ok(); });
  row->addWidget(ok);
  layout->addLayout(row);
}

QString NoticeWindow::text() const { return text_->text(); }

void NoticeWindow::follow() {
  const fw::Notice& msg = app_.notice();
  if (!msg.isOpen()) {
    hide();
    return;
  }
  text_->setText(QtUi::messageText(msg.text()));
  count_->setText(QString::number(msg.secondsLeft()) + QStringLiteral(" s"));
  if (!isVisible()) {
    adjustSize();
    show();
  }
  raise();
}

}  // namespace zev::gui
