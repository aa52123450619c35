// The wait window: a borderless box with the action's text and the request
// to wait, at the parent's corner, with the wait cursor.
#pragma once

#include <QWidget>

class QLabel;

namespace zev::fw {
class Application;
}

namespace zev::gui {

class WaitWindowView : public QWidget {
 public:
  explicit WaitWindowView(fw::Application& app, QWidget* parent = nullptr);
  void follow();

 private:
  fw::Application& app_;
  QLabel* text_;
  QLabel* wait_;
};

}  // namespace zev::gui
