#include "gui/MaskedLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>

#include "framework/Dialog.h"
#include "gui/KeyMapping.h"

namespace zev::gui {

MaskedLineEdit::MaskedLineEdit(DialogRef dialog, int id, QWidget* parent)
    : QLineEdit(parent), dialog_(std::move(dialog)), id_(id) {
  setContextMenuPolicy(Qt::NoContextMenu);  // its paste would bypass the picture
  syncFromModel();
}

void MaskedLineEdit::syncFromModel() {
  fw::Dialog* d = dialog_->dialog;
  if (!d) return;
  QString text = QString::fromStdString(d->getText(id_));
  if (text != this->text()) setText(text);
  int caret = static_cast<int>(d->caret(id_));
  int anchor = static_cast<int>(d->anchor(id_).value_or(caret));
  if (anchor != caret) setSelection(anchor, caret - anchor);
  else setCursorPosition(caret);
}

void MaskedLineEdit::reportCaret() {
  int caret = cursorPosition();
  int anchor = caret;
  if (hasSelectedText()) anchor = caret == selectionStart() ? selectionEnd() : selectionStart();
  if (dialog_->dialog) dialog_->dialog->userCaret(id_, static_cast<size_t>(caret), static_cast<size_t>(anchor));
}

void MaskedLineEdit::paste() {
  if (dialog_->dialog) dialog_->dialog->userPaste(id_, QApplication::clipboard()->text().toStdString());
  syncFromModel();
}

bool MaskedLineEdit::event(QEvent* e) {
  // Tab and Shift+Tab are the field's to decide (the dialog moves the focus).
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QLineEdit::event(e);
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Copy)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ShiftModifier)) {
    paste();
    return;
  }
  if (e->matches(QKeySequence::Cut)) {
    copy();
    if (dialog_->dialog) dialog_->dialog->userKey(id_, fw::KeyStroke::of(fw::Key::Delete));
    syncFromModel();
    return;
  }
  auto strokes = KeyMapping::strokes(*e);
  if (strokes.empty()) {
    e->ignore();
    return;
  }
  reportCaret();
  for (const auto& s : strokes) {
    // A key may close the dialog (Escape): the rest of the keys go nowhere.
    if (!dialog_->dialog) return;
    dialog_->dialog->userKey(id_, s);
  }
  syncFromModel();
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  reportCaret();
}

void MaskedLineEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  if (dialog_->dialog) dialog_->dialog->userDoubleClick(id_, static_cast<size_t>(cursorPositionAt(e->position().toPoint())));
  syncFromModel();
}

}  // namespace zev::gui
