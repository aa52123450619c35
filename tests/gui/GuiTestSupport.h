// The Qt application the GUI tests share: created once, on the offscreen
// platform unless another is chosen, with the German translation of Qt's
// own texts; a clerk's application shown by the Qt layer; typing and clicking.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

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

}  // namespace zev::test
