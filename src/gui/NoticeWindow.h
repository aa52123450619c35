// The notice window (QD_MSG): a small topmost window with the text, the
// seconds left and an OK button.
#pragma once

#include <QWidget>

class QLabel;

namespace zev::fw {
class QD_APP;
}

namespace zev::gui {

class NoticeWindow : public QWidget {
 public:
  explicit NoticeWindow(fw::QD_APP& app, QWidget* parent = nullptr);
  // Shows, updates or hides the window as the notice is.
  void follow();
  QString text() const;

 private:
  fw::QD_APP& app_;
  QLabel* text_;
  QLabel* count_;
};

}  // namespace zev::gui
