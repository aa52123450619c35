// zev4win: the clerk's desktop program.
//
//   zev4win [--data DIR] [--script FILE] [PARAMETER]
//
// --data DIR    the data directory (instead of [Directory] SysDir of the
//               ZEV4W.INI in the program folder)
// --script FILE steps run after the start (automated tests, screenshots)
// PARAMETER     one start parameter: UpdateOK, UpdateNoOK<n>, ReportDll...,
//               4Archiv=<folder>, 4HUGEXPORT=<file>, 4TELEFON=<file>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStorageInfo>
#include <iostream>
#include <memory>

#include "app/MainWindow.h"
#include "app/PasswordPrompt.h"
#include "app/Startup.h"
#include "base/Platform.h"
#include "framework/Messages.h"
#include "gui/GermanTranslation.h"
#include "gui/QtEventLoop.h"
#include "gui/QtMainWindow.h"
#include "gui/QtUi.h"
#include "lists/ListType.h"
#include "letters/dialog/HistoryDialog.h"
#include "letters/dialog/LetterRegistration.h"
#include "letters/dialog/MailingRegistration.h"
#include "lists/MemberListsRegistration.h"
#include "members/dialog/RegisterMemberDialog.h"
#include "members/dialog/StartTasks.h"
#include "payments/dialog/RegisterPaymentDialogs.h"
#include "ScriptRunner.h"
#include "ScriptUi.h"

namespace {

void usage() {
  std::cerr << "Aufruf: zev4win [--data VERZEICHNIS] [--script DATEI] [PARAMETER]\n";
}

// The local socket of this user's program on a data folder: one program
// per user and data folder (the folder's canonical path, hashed, so that a
// long path still gives a short socket name).
QString instanceName(const std::string& user, const std::string& dataDir) {
  QFileInfo info(QString::fromStdString(dataDir));
  QString folder = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
  QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("zev4win-") + QString::fromStdString(user) + "-" + QString::fromLatin1(hash);
}

// Another instance of this user answers on its local socket.
bool otherInstanceAnswers(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name);
  if (!probe.waitForConnected(300)) return false;
  probe.write("raise\n");
  probe.waitForBytesWritten(300);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zev4win"));
  zev::gui::GermanTranslation::install(qt);

  zev::app::StartOptions options;
  QString script;
  QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--data" && i + 1 < args.size()) {
      options.dataDir = args[++i].toStdString();
    } else if (a == "--script" && i + 1 < args.size()) {
      script = args[++i];
    } else if (a.startsWith("--data=")) {
      options.dataDir = a.mid(7).toStdString();
    } else if (a.startsWith("--script=")) {
      script = a.mid(9);
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else if (a.startsWith("--")) {
      usage();
      return 2;
    } else if (options.param.empty()) {
      options.param = a.toStdString();
    } else {
      usage();
      return 2;
    }
  }

  zev::Platform& platform = zev::Platform::system();
  options.programDir = QCoreApplication::applicationDirPath().toStdString();
  options.executable = QCoreApplication::applicationFilePath().toStdString();
  options.printedReports = zev::lists::listLayouts();
  options.startTasks = zev::members::runMemberStartTasks;
  options.otherInstanceOn = [&platform](const std::filesystem::path& dataDir) {
    return otherInstanceAnswers(instanceName(platform.userName(), dataDir.string()));
  };

  // A scripted session answers message boxes by itself.
  std::unique_ptr<zev::gui::QtUi> ownUi = script.isEmpty() ? std::make_unique<zev::gui::QtUi>()
                                                            : std::make_unique<ScriptUi>();
  zev::gui::QtUi& ui = *ownUi;
  std::unique_ptr<zev::gui::QtEventLoop> loop;
  std::unique_ptr<zev::gui::QtMainWindow> window;
  options.onApplication = [&](zev::app::MainWindow& app) {
    loop = std::make_unique<zev::gui::QtEventLoop>(app);
    window = std::make_unique<zev::gui::QtMainWindow>(app);
    ui.setApplication(&app);
    app.lInteractive = true;
    zev::lists::registerMemberLists(app);
    zev::letters::registerLetters(app);
    zev::letters::registerHistory(app);
    zev::letters::registerMailing(app);
    zev::members::registerMemberDialog(app);
    zev::payments::registerPaymentDialogs(app);
    app.systemFacts = [&app, exe = options.executable] {
      zev::app::SystemFacts f;
      QStorageInfo storage(QString::fromStdString(app.data().DPFAD));
      f.freeMegabytes = std::to_string(storage.bytesAvailable() / (1024 * 1024));
      f.userName = app.data().cUserid;
      f.driveLine = app.data().DPFAD + " (" + storage.rootPath().toStdString() + ", " +
                    QString::fromUtf8(storage.fileSystemType()).toStdString() + ")";
      f.programDate =
          QFileInfo(QString::fromStdString(exe.string())).lastModified().toString("dd.MM.yyyy hh:mm").toStdString();
      return f;
    };
  };

  // The script is read before the start: its login step answers the login
  // prompt once; a prompt that asks again (a wrong password) is cancelled.
  QStringList steps;
  if (!script.isEmpty()) {
    QString error;
    steps = ScriptRunner::load(script, &error);
    if (!error.isEmpty()) {
      std::cerr << error.toStdString() << "\n";
      return 2;
    }
    if (auto password = ScriptRunner::loginPassword(steps)) {
      options.promptDriver = [typed = false, pw = password->toStdString()](zev::app::PasswordPrompt& prompt) mutable {
        if (!typed) prompt.userSetText(zev::app::PasswordPrompt::kPassword, pw);
        prompt.userClick(typed ? zev::fw::IDCANCEL : zev::fw::IDOK);
        typed = true;
      };
    }
  }

  zev::app::Startup start(platform, ui, options);
  // The main window and the event loop go before the application object
  // they show (the Startup owns it), on every way out of main.
  std::shared_ptr<void> windowsFirst(nullptr, [&](void*) {
    window.reset();
    loop.reset();
  });
  switch (start.run()) {
    case zev::app::Startup::Outcome::Run:
      break;
    case zev::app::Startup::Outcome::Raise:
      return 0;
    default:
      return 0;
  }
  zev::app::MainWindow& app = start.app();
  if (!window->isVisible()) window->showMainWindow(app.lMaximised);

  // A later start of the same user on the same data folder brings this
  // window to the front.
  QLocalServer server;
  const QString ownName = instanceName(platform.userName(), app.data().DPFAD);
  QLocalServer::removeServer(ownName);
  if (server.listen(ownName)) {
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
      while (QLocalSocket* s = server.nextPendingConnection()) {
        s->deleteLater();
        window->showNormal();
        window->raise();
        window->activateWindow();
      }
    });
  }

  std::unique_ptr<ScriptRunner> runner;
  if (!script.isEmpty()) {
    runner = std::make_unique<ScriptRunner>(app, *window, steps);
    runner->start();
  }
  int code = app.exec();
  runner.reset();
  return code;
}
