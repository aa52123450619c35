// The notice window (Notice): a small topmost window with the text, the
// seconds left and an OK button.
#pragma once

#include <QWidget>

class QLabel;

namespace zev::fw {
class Application;
}

namespace zev::gui {

class NoticeWindow : public QWidget {
 public:
  explicit NoticeWindow(fw::Application& app, QWidget* parent = nullptr);
  // Shows, updates or hides the window as the notice is.
  void follow();
  QString text() const;

 private:
  fw::Application& app_;
  QLabel* text_;
  QLabel* count_;
};

}  // namespace zev::gui
