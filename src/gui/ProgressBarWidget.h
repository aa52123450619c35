// A dialog's progress bar (ProgressBar): the done part from the left in the
// done colours, the rest in the remaining colours, the percentage centred and
// clipped to each part so it changes colour where the bar ends.
#pragma once

#include <QWidget>

#include "gui/DialogLink.h"

namespace zev::gui {

class ProgressBarWidget : public QWidget {
 public:
  ProgressBarWidget(DialogRef dialog, int id, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // Never squeezed below one line of text, so a crowded page still shows it.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DialogRef dialog_;
  int id_;
};

}  // namespace zev::gui
