// zevreport: the report runtime. The program writes a control record (or a
// batch table) and starts it; see RuntimeArguments.h and ReportRuntime.h.
#include <iostream>

#include <QApplication>

#include "gui/GermanTranslation.h"
#include "ReportRuntime.h"
#include "RuntimeArguments.h"

int main(int argc, char** argv) {
  // Without a screen the outputs that need none (PDF, export) still work.
  bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (!display && !platformChosen) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Qt's own dialogs (print, save as PDF) in German, as in zev4win.
  zev::gui::GermanTranslation::install(app);
  // Message boxes and dialogs need a person at a screen; a preview on the
  // offscreen platform only when the caller chose that platform (tests).
  bool headless = QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal";
  bool screen = !headless;
  bool previews = !headless || platformChosen;
  app.setApplicationName("zevreport");

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  auto parsed = zev::reportapp::RuntimeArguments::parse(args);
  if (!parsed) {
    std::cerr << "zevreport: " << parsed.status().message() << "\n" << zev::reportapp::RuntimeArguments::usage();
    return 2;
  }
  zev::reportapp::ReportRuntime runtime(zev::Platform::system(), *parsed, QCoreApplication::applicationPid(), screen,
                                           previews);
  int windows = runtime.run();
  if (windows > 0) app.exec();
  return runtime.hadErrors() ? 1 : 0;
}
