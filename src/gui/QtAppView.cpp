#include "gui/QtAppView.h"

#include <QApplication>
#include <QStatusBar>

#include "framework/QD_APP.h"
#include "framework/QD_WDIALOG.h"
#include "gui/DialogWindow.h"
#include "gui/NoticeWindow.h"
#include "gui/WaitWindowView.h"

namespace zev::gui {

QtAppView::QtAppView(fw::QD_APP& app, QWidget* mainWindow, QStatusBar* statusBar)
    : app_(app),
      main_(mainWindow),
      statusBar_(statusBar),
      notice_(std::make_unique<NoticeWindow>(app, mainWindow)),
      wait_(std::make_unique<WaitWindowView>(app, mainWindow)) {
  app_.AddObserver(this);
}

QtAppView::~QtAppView() { app_.RemoveObserver(this); }

DialogWindow* QtAppView::windowOf(fw::HWND hwnd) const {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dw = dynamic_cast<DialogWindow*>(w);
    if (dw && dw->dialog() && dw->dialog()->hwnd() == hwnd) return dw;
  }
  return nullptr;
}

void QtAppView::dialogCreated(fw::QD_WDIALOG& dialog) {
  QWidget* owner = main_;
  if (fw::QD_WDIALOG* parent = dialog.oParent())
    if (DialogWindow* pw = windowOf(parent->hwnd())) owner = pw;
  auto* window = new DialogWindow(dialog, owner);
  window->placeAndShow();
}

void QtAppView::statusBarChanged() {
  if (statusBar_) statusBar_->showMessage(QString::fromStdString(app_.oStatusBar().GetText(1)));
}

void QtAppView::noticeChanged() { notice_->follow(); }

void QtAppView::waitWindowChanged() { wait_->follow(); }

void QtAppView::applicationLockChanged(bool locked) {
  if (main_) main_->setEnabled(!locked);
}

void QtAppView::mainWindowDestroyed() {
  notice_->hide();
  wait_->hide();
}

}  // namespace zev::gui
