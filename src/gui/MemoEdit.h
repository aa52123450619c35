// The memo editor's window: a plain-text edit whose text, caret and counters
// follow the dialog's memo control, with the memo's tab stops, checked links
// on a double-click and text files dropped onto it.
#pragma once

#include <QPlainTextEdit>

#include <vector>

#include "gui/DialogLink.h"

namespace zev::gui {

class TabRuler;

class MemoEdit : public QPlainTextEdit {
 public:
  MemoEdit(DialogRef dialog, int id, QWidget* parent = nullptr);
  void syncFromModel();
  // The strip with the tab stops (nullptr when the memo does not show them).
  TabRuler* ruler() const { return ruler_; }

  // Line breaks: CR LF in the model (as the tables hold them), LF in Qt.
  static QString toView(const std::string& modelText);
  static std::string toModel(const QString& viewText);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;

 private:
  size_t modelCaret() const;
  void applyTabStops();
  void placeRuler();

  DialogRef dialog_;
  int id_;
  bool syncing_ = false;
  TabRuler* ruler_ = nullptr;
  std::vector<int> applied_;  // the stops the text is laid out with
  int appliedWidth_ = -1;
};

}  // namespace zev::gui
