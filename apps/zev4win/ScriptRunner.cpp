#include "ScriptRunner.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <iostream>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "gui/DialogWindow.h"
#include "gui/QtAppView.h"
#include "gui/QtMainWindow.h"

ScriptRunner::ScriptRunner(zev::app::MainWindow& app, zev::gui::QtMainWindow& window, QStringList steps)
    : app_(app), window_(window), steps_(std::move(steps)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { next(); });
}

QStringList ScriptRunner::load(const QString& file, QString* error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = QStringLiteral("Ablaufdatei ") + file + QStringLiteral(" kann nicht gelesen werden.");
    return {};
  }
  QStringList steps;
  QTextStream in(&f);
  while (!in.atEnd()) {
    QString line = in.readLine().trimmed();
    if (!line.isEmpty() && !line.startsWith('#')) steps << line;
  }
  return steps;
}

std::optional<QString> ScriptRunner::loginPassword(const QStringList& steps) {
  for (const QString& line : steps)
    if (line.section(' ', 0, 0) == "login") return line.section(' ', 1);
  return std::nullopt;
}

void ScriptRunner::start() { timer_.start(200); }

void ScriptRunner::next() {
  if (pos_ >= steps_.size() || app_.destroyed()) return;
  QStringList step = steps_[pos_].split(' ', Qt::SkipEmptyParts);
  if (run(step)) {
    std::cerr << "zev4win --script: " << steps_[pos_].toStdString() << "\n";
    ++pos_;
    untilDeadline_ = 0;
  }
  if (pos_ < steps_.size() && !timer_.isActive()) timer_.start(100);
}

bool ScriptRunner::run(const QStringList& s) {
  const QString verb = s.value(0);
  if (verb == "login") return true;  // typed into the prompt during the start
  if (verb == "wait") {
    if (untilDeadline_ == 0) {
      untilDeadline_ = QDateTime::currentMSecsSinceEpoch() + static_cast<qint64>(s.value(1).toDouble() * 1000);
      return false;
    }
    return QDateTime::currentMSecsSinceEpoch() >= untilDeadline_;
  }
  if (verb == "command") {
    app_.command(s.value(1).toInt());
    return true;
  }
  if (verb == "until") {
    if (untilDeadline_ == 0)
      untilDeadline_ = QDateTime::currentMSecsSinceEpoch() +
                       static_cast<qint64>(s.value(s.value(1) == "file" ? 3 : 2, "60").toDouble() * 1000);
    bool reached = s.value(1) == "maintenance"
                       ? app_.data().lAdminMode && app_.data().lAppReady
                       : s.value(1) == "file" && QFile::exists(s.value(2));
    if (!reached && QDateTime::currentMSecsSinceEpoch() < untilDeadline_) return false;
    if (!reached) std::cerr << "zev4win --script: Zeit abgelaufen bei " << s.join(' ').toStdString() << "\n";
    return true;
  }
  if (verb == "click" || verb == "check" || verb == "text") {
    zev::fw::Dialog* d = dialogIn(s.value(1));
    if (!d) {
      std::cerr << "zev4win --script: kein Dialog " << s.value(1).toStdString() << "\n";
      return true;
    }
    if (verb == "click") d->userClick(s.value(2).toInt());
    else if (verb == "check") d->userSetCheck(s.value(2).toInt(), s.value(3) == "1");
    else d->userSetText(s.value(2).toInt(), s.mid(3).join(' ').toStdString());
    return true;
  }
  if (verb == "screenshot") {
    window_.grab().save(s.value(1));
    return true;
  }
  if (verb == "screenshot-slot") {
    zev::fw::Dialog* d = dialogIn(s.value(1));
    if (d)
      if (auto* w = window_.appView().windowOf(d->hwnd())) w->grab().save(s.value(2));
    return true;
  }
  if (verb == "status") {
    writeStatus(s.value(1));
    return true;
  }
  if (verb == "quit") {
    app_.postMessage(zev::fw::kMainWindow, zev::app::MainWindow::kWmSysCommand, zev::app::MainWindow::kScClose, 0);
    return true;
  }
  std::cerr << "zev4win --script: unbekannter Schritt " << s.join(' ').toStdString() << "\n";
  return true;
}

void ScriptRunner::writeStatus(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  QTextStream out(&f);
  out << "banner=" << QString::fromStdString(app_.banner()) << "\n";
  out << "notice=" << QString::fromStdString(app_.notice().text()).replace("\r\n", " ") << "\n";
  out << "adminMode=" << (app_.data().lAdminMode ? 1 : 0) << "\n";
  out << "appReady=" << (app_.data().lAppReady ? 1 : 0) << "\n";
  out << "status=" << QString::fromStdString(app_.statusBar().getText(1)) << "\n";
  for (const auto& e : app_.dialogRegistry()) out << "dialog=" << QString::fromStdString(e.name) << "\n";
}

zev::fw::Dialog* ScriptRunner::dialogIn(const QString& name) {
  bool number = false;
  const int slot = name.toInt(&number);
  if (!number) {
    for (const auto& e : app_.dialogRegistry())
      if (e.dialog && QString::fromStdString(e.name) == name) return e.dialog;
    return nullptr;
  }
  if (slot != 0) return app_.slotDialog(slot);
  return app_.oAdr ? app_.dialog(app_.oAdr) : nullptr;
}
