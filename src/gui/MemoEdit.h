// The memo editor's window: a plain-text edit whose text, caret and counters
// follow the dialog's memo control, with the memo's tab stops, checked links
// on a double-click and text files dropped onto it.
#pragma once

#include <QPlainTextEdit>

#include "gui/DialogLink.h"

namespace zev::gui {

class MemoEdit : public QPlainTextEdit {
 public:
  MemoEdit(DialogRef dialog, int id, QWidget* parent = nullptr);
  void syncFromModel();

  // Line breaks: CR LF in the model (as the tables hold them), LF in Qt.
  static QString toView(const std::string& modelText);
  static std::string toModel(const QString& viewText);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;

 private:
  size_t modelCaret() const;
  void applyTabStops();

  DialogRef dialog_;
  int id_;
  bool syncing_ = false;
};

}  // namespace zev::gui
