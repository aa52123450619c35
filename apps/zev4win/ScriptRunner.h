// A small sequence of steps the program runs on its own, for automated
// tests of whole sessions (two workstations and maintenance mode) and for
// screenshots: `zev4win --script FILE`. One step per line:
//
//   login PASSWORT            the password typed into the login prompt at
//                             the start (once; a wrong one cancels the start)
//   wait 2                    seconds pass
//   command 501               a menu command
//   until maintenance 60      until maintenance mode is reached (at most 60 s)
//   until file FILE 60        until the file exists (at most 60 s): another
//                             process (a test) says when to go on
//   click 23 106              a button of the dialog in a slot (slot 0: the
//                             member dialog; a window name such as
//                             DIALOG_63 names an open dialog instead)
//   check 23 110 1            a check box of the dialog in a slot
//   text DIALOG_63 3045 TEXT  the text typed into a field of a dialog
//   screenshot FILE           the main window as a picture
//   screenshot-slot 23 FILE   the window of the dialog in a slot
//   status FILE               the banner, the notice and the state as text
//   quit                      the close request
//
// Lines starting with "#" are comments. Every step is written to standard
// error as it runs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace zev::app {
class MainWindow;
}

namespace zev::gui {
class QtMainWindow;
}

namespace zev::fw {
class Dialog;
}

class ScriptRunner : public QObject {
 public:
  ScriptRunner(zev::app::MainWindow& app, zev::gui::QtMainWindow& window, QStringList steps);
  static QStringList load(const QString& file, QString* error);
  // The password of the script's "login" step, if it has one.
  static std::optional<QString> loginPassword(const QStringList& steps);
  void start();

 private:
  void next();
  bool run(const QStringList& step);
  void writeStatus(const QString& file);
  // The dialog of a slot; 0 is the member dialog, which has no slot; a
  // window name the open dialog of that name.
  zev::fw::Dialog* dialogIn(const QString& slot);

  zev::app::MainWindow& app_;
  zev::gui::QtMainWindow& window_;
  QStringList steps_;
  int pos_ = 0;
  QTimer timer_;
  qint64 untilDeadline_ = 0;
};
