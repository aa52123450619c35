#include "gui/QtUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "framework/Application.h"
#include "framework/Dialog.h"
#include "gui/DialogWindow.h"
#include "gui/NoticeWindow.h"

namespace zev::gui {
namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Stop: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
  }
}

struct ButtonSet {
  std::vector<QMessageBox::StandardButton> buttons;
  std::vector<fw::Answer> answers;
  QMessageBox::StandardButton escape;
};

ButtonSet buttonsOf(fw::Buttons b) {
  using SB = QMessageBox::StandardButton;
  switch (b) {
    case fw::Buttons::OkCancel: return {{SB::Ok, SB::Cancel}, {fw::Answer::Ok, fw::Answer::Cancel}, SB::Cancel};
    case fw::Buttons::YesNo: return {{SB::Yes, SB::No}, {fw::Answer::Yes, fw::Answer::No}, SB::No};
    case fw::Buttons::YesNoCancel:
      return {{SB::Yes, SB::No, SB::Cancel}, {fw::Answer::Yes, fw::Answer::No, fw::Answer::Cancel}, SB::Cancel};
    case fw::Buttons::RetryCancel:
      return {{SB::Retry, SB::Cancel}, {fw::Answer::Retry, fw::Answer::Cancel}, SB::Cancel};
    default: return {{SB::Ok}, {fw::Answer::Ok}, SB::Ok};
  }
}

QString q(const std::string& s) { return QString::fromStdString(s); }

class QtProgress : public fw::ProgressSink {
 public:
  QtProgress(const std::string& title, bool cancellable) : dialog_(q(title), QString(), 0, 100, parent()) {
    dialog_.setWindowTitle(q(title));
    if (!cancellable) dialog_.setCancelButton(nullptr);
    else dialog_.setCancelButtonText(QCoreApplication::translate("QPlatformTheme", "Cancel"));
    // Wide enough that the title bar shows the whole title beside its
    // buttons, whatever short text the run shows first.
    dialog_.setMinimumWidth(std::max(400, dialog_.fontMetrics().horizontalAdvance(q(title)) * 3 / 2 + 160));
    dialog_.setMinimumDuration(0);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.show();
    QCoreApplication::processEvents();
  }
  void setText(const std::string& text) override {
    dialog_.setLabelText(QtUi::messageText(text));
    QCoreApplication::processEvents();
  }
  void setBar(int bar, int64_t done, int64_t total) override {
    if (bar != 0) return;  // one bar is drawn; further bars show in the text
    int percent = total > 0 ? static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100)) : 0;
    dialog_.setValue(percent);
    QCoreApplication::processEvents();
  }
  bool cancelled() override {
    QCoreApplication::processEvents();
    return dialog_.wasCanceled();
  }

 private:
  static QWidget* parent() { return QApplication::activeWindow(); }
  QProgressDialog dialog_;
};

}  // namespace

QWidget* QtUi::parentWindow() const { return workingWindow(app_); }

QWidget* QtUi::workingWindow(fw::Application* app) {
  // The active window (not the notice), then a modal window, then the
  // window of the program's active dialog, else the main window.
  QWidget* active = QApplication::activeWindow();
  if (active && active->isVisible() && !dynamic_cast<NoticeWindow*>(active) && active->windowType() != Qt::Tool)
    return active;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  const fw::HWND activeDialog = app ? app->activeDialog() : fw::kNoWindow;
  QWidget* main = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    auto* dw = dynamic_cast<DialogWindow*>(w);
    if (dw && activeDialog != fw::kNoWindow && dw->dialog() && dw->dialog()->hwnd() == activeDialog) return dw;
    if (w->inherits("QMainWindow")) main = w;
  }
  return main;
}

QString QtUi::messageText(const std::string& text) {
  QString s = q(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

QString QtUi::filterText(const std::vector<fw::FileFilter>& filters) {
  QStringList parts;
  for (const auto& f : filters) {
    QStringList patterns;
    for (const auto& p : f.patterns) patterns << q(p);
    parts << q(f.description) + QStringLiteral(" (") + patterns.join(QChar(' ')) + QStringLiteral(")");
  }
  return parts.join(QStringLiteral(";;"));
}

fw::Answer QtUi::messageBox(const fw::MessageRequest& r) {
  QMessageBox box(iconOf(r.icon), q(r.title), messageText(r.text), QMessageBox::NoButton, parentWindow());
  ButtonSet set = buttonsOf(r.buttons);
  for (auto b : set.buttons) box.addButton(b);
  size_t def = static_cast<size_t>(std::max(0, r.defaultButton));
  if (def < set.buttons.size()) box.setDefaultButton(set.buttons[def]);
  box.setEscapeButton(set.escape);
  // Modal, centred on the clerk's window, with the keyboard: it waits for
  // the answer.
  box.setWindowModality(Qt::ApplicationModal);
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
    if (QAbstractButton* def = box.defaultButton()) def->setFocus(Qt::ActiveWindowFocusReason);
  });
  box.exec();
  auto clicked = box.standardButton(box.clickedButton());
  for (size_t i = 0; i < set.buttons.size(); ++i)
    if (set.buttons[i] == clicked) return set.answers[i];
  return set.answers[std::find(set.buttons.begin(), set.buttons.end(), set.escape) - set.buttons.begin()];
}

void QtUi::notice(const std::string& text, int seconds) {
  if (app_) {
    app_->notice().init(text, fw::kNoWindow, 0, seconds);
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Information, QString(), messageText(text), QMessageBox::Ok, parentWindow());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

std::optional<std::string> QtUi::inputText(const std::string& title, const std::string& prompt,
                                           const std::string& initial, bool password) {
  QInputDialog dialog(parentWindow());
  dialog.setWindowTitle(q(title));
  dialog.setLabelText(messageText(prompt));
  dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setTextValue(q(initial));
  // Nothing else takes a click until it is answered; without a window of
  // the program to stand on (the sign-on before the main window) it stays
  // above every window, so that a click elsewhere cannot hide it.
  dialog.setWindowModality(Qt::ApplicationModal);
  if (!dialog.parentWidget()) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

std::optional<std::filesystem::path> QtUi::chooseOpenFile(const fw::FileRequest& r) {
  QString start = q((r.folder / r.fileName).string());
  QString file = QFileDialog::getOpenFileName(parentWindow(), q(r.title), start, filterText(r.filters));
  if (file.isEmpty()) return std::nullopt;
  return std::filesystem::path(file.toStdString());
}

std::optional<std::filesystem::path> QtUi::chooseSaveFile(const fw::FileRequest& r) {
  QString start = q((r.folder / r.fileName).string());
  QString file = QFileDialog::getSaveFileName(parentWindow(), q(r.title), start, filterText(r.filters));
  if (file.isEmpty()) return std::nullopt;
  return std::filesystem::path(file.toStdString());
}

std::unique_ptr<fw::ProgressSink> QtUi::beginProgress(const std::string& title, int, bool cancellable) {
  return std::make_unique<QtProgress>(title, cancellable);
}

void QtUi::setWaitCursor(bool on) {
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void QtUi::openLink(const fw::SafeLink& link) { QDesktopServices::openUrl(QUrl(q(link.url()), QUrl::StrictMode)); }

void QtUi::beep() { QApplication::beep(); }

}  // namespace zev::gui
