// The Qt application the GUI tests share: created once, on the offscreen
// platform unless another is chosen, with the German translation of Qt's
// own texts; a clerk's application shown by the Qt layer; typing and clicking.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/MemorySettingStore.h"
#include "gui/GermanTranslation.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "support/ScriptedUi.h"
#include "support/TestPlatform.h"

namespace zev::test {

inline QApplication& guiApp() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    gui::GermanTranslation::install(*a);
    return a;
  }();
  return *app;
}

// As the first member of a fixture: the Qt application exists before any
// widget the fixture's other members make.
struct GuiAppReady {
  GuiAppReady() { guiApp(); }
};

// The application with a scripted person and settings in memory, its
// windows drawn and its messages delivered by the Qt layer.
struct GuiApp {
  GuiAppReady qt;
  TestPlatform platform;
  ScriptedUi ui;
  fw::MemorySettingStore settings;
  fw::Application app{platform, ui, settings};
  gui::QtEventLoop loop{app};
  gui::QtAppView view{app};
};

// Lets Qt work until the condition holds (or a few seconds passed).
inline bool processUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A key typed into a widget, as the keyboard delivers it.
inline void typeKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(w, &release);
}

// A left click at a point of a widget, as the mouse delivers it.
inline void clickAt(QWidget* w, QPoint at) {
  QPointF local(at);
  QPointF global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

inline void typeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
    typeKey(w, key, QString(c));
  }
}

// A dialog window as a clerk reads it on a 1280 x 800 screen: every visible
// label of `page` shows its whole text, no two visible edits or buttons
// overlap, and the window fits the screen.
inline void expectReadable(QWidget* window, QWidget* page, const std::string& what) {
  std::vector<QWidget*> shown;
  for (QWidget* c : page->findChildren<QWidget*>()) {
    if (!c->isVisible() || c->width() <= 0) continue;
    auto* l = qobject_cast<QLabel*>(c);
    if (l && !l->text().isEmpty()) {
      EXPECT_GE(l->width() + 1, l->fontMetrics().horizontalAdvance(l->text()))
          << what << ": label cut off: " << l->text().toStdString();
    }
    if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c)) shown.push_back(c);
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      QRect a(shown[i]->mapTo(window, QPoint()), shown[i]->size());
      QRect b(shown[j]->mapTo(window, QPoint()), shown[j]->size());
      if (shown[i]->isAncestorOf(shown[j]) || shown[j]->isAncestorOf(shown[i])) continue;
      EXPECT_FALSE(a.intersects(b)) << what << ": controls overlap: " << shown[i]->objectName().toStdString()
                                    << " / " << shown[j]->objectName().toStdString();
    }
  EXPECT_LE(window->width(), 1280) << what << ": the window does not fit the screen";
  EXPECT_LE(window->minimumSizeHint().width(), 1280) << what;
  EXPECT_LE(window->minimumSizeHint().height(), 800) << what;
}

}  // namespace zev::test
