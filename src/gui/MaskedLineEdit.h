// The line edit of a masked field: every key goes to the MaskedField model of
// the dialog's control, and the edit shows the model's text, caret and
// selection afterwards. Copy works as usual; paste, cut and undo go through
// the model.
#pragma once

#include <QLineEdit>

#include "gui/DialogLink.h"

namespace zev::gui {

class MaskedLineEdit : public QLineEdit {
 public:
  MaskedLineEdit(DialogRef dialog, int id, QWidget* parent = nullptr);
  // Shows the model's text, caret and selection.
  void syncFromModel();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void reportCaret();
  void paste();

  DialogRef dialog_;
  int id_;
};

}  // namespace zev::gui
