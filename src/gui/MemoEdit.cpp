#include "gui/MemoEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QUrl>

#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/MemoField.h"
#include "gui/TabRuler.h"

namespace zev::gui {

MemoEdit::MemoEdit(DialogRef dialog, int id, QWidget* parent)
    : QPlainTextEdit(parent), dialog_(std::move(dialog)), id_(id) {
  setTabChangesFocus(false);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  syncFromModel();
  applyTabStops();
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (syncing_ || !dialog_->dialog) return;
    dialog_->dialog->userSetText(id_, toModel(toPlainText()));
    // The memo's limit may have cut the text.
    syncFromModel();
  });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (!syncing_ && dialog_->dialog) dialog_->dialog->userCaret(id_, modelCaret());
  });
}

QString MemoEdit::toView(const std::string& modelText) {
  QString s = QString::fromStdString(modelText);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string MemoEdit::toModel(const QString& viewText) {
  QString s = viewText;
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return s.toStdString();
}

void MemoEdit::syncFromModel() {
  fw::Dialog* d = dialog_->dialog;
  if (!d) return;
  const fw::Control* c = d->findControl(id_);
  if (!c) return;
  QString text = toView(c->text);
  if (text != toPlainText()) {
    syncing_ = true;
    // The caret goes where the model has it (it follows the view's caret,
    // and a dialog that puts text in may move it, to the end for instance).
    std::u32string model = QString::fromStdString(c->text).toStdU32String();
    QString before = QString::fromStdU32String(model.substr(0, std::min(c->caret, model.size())));
    before.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int pos = static_cast<int>(before.size());
    setPlainText(text);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(pos, static_cast<int>(text.size())));
    setTextCursor(cursor);
    syncing_ = false;
  }
  setReadOnly(c->readOnly);
  if (c->memo && c->memo->showsTabs() && !ruler_) {
    // The strip above the text shows the tab stops.
    ruler_ = new TabRuler(dialog_, id_, this);
    ruler_->onChanged = [this] { applyTabStops(); };
    setViewportMargins(0, TabRuler::kHeight, 0, 0);
    placeRuler();
    ruler_->show();
  }
  applyTabStops();
  if (ruler_) ruler_->update();
}

void MemoEdit::placeRuler() {
  if (!ruler_) return;
  const int f = frameWidth();
  ruler_->setGeometry(f, f, width() - 2 * f, TabRuler::kHeight);
  ruler_->setTextLeft(static_cast<int>(document()->documentMargin()) + static_cast<int>(contentOffset().x()));
}

void MemoEdit::resizeEvent(QResizeEvent* e) {
  QPlainTextEdit::resizeEvent(e);
  placeRuler();
  applyTabStops();
}

size_t MemoEdit::modelCaret() const {
  // Every LF before the caret is a CR LF in the model.
  int pos = textCursor().position();
  QString before = toPlainText().left(pos);
  return static_cast<size_t>(before.toStdU32String().size() + before.count(QChar('\n')));
}

void MemoEdit::applyTabStops() {
  fw::Dialog* d = dialog_->dialog;
  const fw::Control* c = d ? d->findControl(id_) : nullptr;
  if (!c || !c->memo) return;
  std::vector<int> stops = c->memo->tabStops(width());
  if (stops == applied_ && width() == appliedWidth_) return;
  applied_ = stops;
  appliedWidth_ = width();
  QTextOption option = document()->defaultTextOption();
  QList<QTextOption::Tab> tabs;
  for (int stop : stops) tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
  option.setTabs(tabs);
  document()->setDefaultTextOption(option);
}

void MemoEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Backtab) return;  // Shift+Tab does nothing in the memo
  QPlainTextEdit::keyPressEvent(e);
}

void MemoEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseDoubleClickEvent(e);
  if (dialog_->dialog) dialog_->dialog->userDoubleClick(id_, modelCaret());
}

bool MemoEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasUrls() || QPlainTextEdit::canInsertFromMimeData(source);
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
  fw::Dialog* d = dialog_->dialog;
  if (!source->hasUrls() || !d) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  std::vector<std::filesystem::path> files;
  for (const QUrl& url : source->urls())
    if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
  size_t used = toPlainText().toStdU32String().size();
  size_t room = used < fw::MemoField::kMaxChars ? fw::MemoField::kMaxChars - used : 0;
  auto text = fw::MemoField::readDroppedFiles(d->app().platform(), files, room);
  if (!text) {
    d->ui().error("Fehler", text.status().message());
    return;
  }
  textCursor().insertText(toView(*text));
}

}  // namespace zev::gui
