// The notice window (Notice): a small topmost window with the text, the
// seconds left and an OK button. It opens centred on the window the clerk
// works in; a notice about an entry takes the keyboard, so that Return
// closes it instead of reaching the field behind it, and gives it back.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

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
  QPushButton* ok_;
  QPointer<QWidget> previous_;  // the window that had the keyboard before
};

}  // namespace zev::gui
