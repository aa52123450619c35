#include "gui/QtAppView.h"

#include <QApplication>
#include <QStatusBar>

#include "framework/Application.h"
#include "framework/Dialog.h"
#include "gui/DialogWindow.h"
#include "gui/NoticeWindow.h"
#include "gui/WaitWindowView.h"

namespace zev::gui {

QtAppView::QtAppView(fw::Application& app, QWidget* mainWindow, QStatusBar* statusBar)
    : app_(app),
      main_(mainWindow),
      statusBar_(statusBar),
      notice_(std::make_unique<NoticeWindow>(app, mainWindow)),
      wait_(std::make_unique<WaitWindowView>(app, mainWindow)) {
  app_.addObserver(this);
}

QtAppView::~QtAppView() { app_.removeObserver(this); }

DialogWindow* QtAppView::windowOf(fw::HWND hwnd) const {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dw = dynamic_cast<DialogWindow*>(w);
    if (dw && dw->dialog() && dw->dialog()->hwnd() == hwnd) return dw;
  }
  return nullptr;
}

void QtAppView::dialogCreated(fw::Dialog& dialog) {
  QWidget* owner = main_;
  if (fw::Dialog* parent = dialog.parentDialog())
    if (DialogWindow* pw = windowOf(parent->hwnd())) owner = pw;
  auto* window = new DialogWindow(dialog, owner);
  window->placeAndShow();
}

void QtAppView::statusBarChanged() {
  if (statusBar_) statusBar_->showMessage(QString::fromStdString(app_.statusBar().getText(1)));
}

void QtAppView::noticeChanged() { notice_->follow(); }

void QtAppView::waitWindowChanged() { wait_->follow(); }

void QtAppView::applicationLockChanged(bool locked) {
  if (!main_) return;
  // While a run holds the program the main window's menus and tools and the
  // other dialogs wait; the window that runs it keeps its "Abbrechen".
  // (Disabling the main window itself would disable every window it owns.)
  for (QWidget* part : main_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!part->isWindow()) part->setEnabled(!locked);
  const fw::HWND running = app_.activeHandle();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dw = dynamic_cast<DialogWindow*>(w);
    if (!dw || !dw->dialog() || dw->dialog()->hwnd() == running) continue;
    dw->setEnabled(!locked && dw->dialog()->isEnabled());
  }
}

void QtAppView::mainWindowDestroyed() {
  notice_->hide();
  wait_->hide();
}

}  // namespace zev::gui
