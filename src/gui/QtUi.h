// The person at the screen through Qt: message boxes with German standard
// buttons, the notice window of the application object, text input, file
// choosers, a progress window, the wait cursor, links opened by the desktop.
#pragma once

#include <QString>

#include "framework/SafeLink.h"
#include "framework/Ui.h"

class QWidget;

namespace zev::fw {
class Application;
}

namespace zev::gui {

class QtUi : public fw::Ui {
 public:
  QtUi() = default;
  // Notices go to the application object's notice window once it exists.
  void setApplication(fw::Application* app) { app_ = app; }

  fw::Answer messageBox(const fw::MessageRequest& request) override;
  void notice(const std::string& text, int seconds) override;
  std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                       const std::string& initial, bool password) override;
  std::optional<std::filesystem::path> chooseOpenFile(const fw::FileRequest& request) override;
  std::optional<std::filesystem::path> chooseSaveFile(const fw::FileRequest& request) override;
  std::unique_ptr<fw::ProgressSink> beginProgress(const std::string& title, int bars, bool cancellable) override;
  void setWaitCursor(bool on) override;
  void openLink(const fw::SafeLink& link) override;
  void beep() override;

  // "Kontoauszüge (*.sta *.txt);;Alle Dateien (*)".
  static QString filterText(const std::vector<fw::FileFilter>& filters);
  // CR LF and lone CR become the line breaks Qt draws.
  static QString messageText(const std::string& text);
  // The window the clerk works in, over which messages open centred.
  static QWidget* workingWindow(fw::Application* app);

 private:
  QWidget* parentWindow() const;
  fw::Application* app_ = nullptr;
};

}  // namespace zev::gui
