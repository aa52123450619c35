#include "gui/DialogWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/Dialog.h"
#include "framework/ImageButton.h"
#include "framework/MaskedField.h"
#include "framework/MemoField.h"
#include "gui/BitmapButton.h"
#include "gui/BrowseView.h"
#include "gui/ChartWidget.h"
#include "gui/GuiColours.h"
#include "gui/MaskedLineEdit.h"
#include "gui/MemoEdit.h"
#include "gui/ProgressBarWidget.h"

namespace zev::gui {
namespace {

using fw::ControlKind;
using fw::LayoutNode;

QString q(const std::string& s) { return QString::fromStdString(s); }

// Reports a widget's focus to the model once Qt has finished moving it.
class FocusWatcher : public QObject {
 public:
  FocusWatcher(DialogRef link, int id, QObject* parent) : QObject(parent), link_(std::move(link)), id_(id) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      QTimer::singleShot(0, this, [link = link_, id = id_] {
        if (link->dialog) link->dialog->userFocus(id);
      });
    }
    return false;
  }

 private:
  DialogRef link_;
  int id_;
};

bool ownTextControl(ControlKind k) {
  return k == ControlKind::CheckBox || k == ControlKind::Radio || k == ControlKind::Button ||
         k == ControlKind::BitmapButton;
}

// Sets a colour for the enabled states only: a disabled control keeps the
// greyed look of the application palette.
void setEnabledColour(QPalette& p, QPalette::ColorRole role, const QColor& colour) {
  p.setColor(QPalette::Active, role, colour);
  p.setColor(QPalette::Inactive, role, colour);
  p.setColor(QPalette::Disabled, role, QApplication::palette().color(QPalette::Disabled, role));
}

void setTextColour(QWidget* w, QPalette::ColorRole role, fw::Colour c) {
  QPalette p = w->palette();
  setEnabledColour(p, role, c == fw::kDefaultColour ? QApplication::palette().color(role) : toQColor(c));
  w->setPalette(p);
}

}  // namespace

DialogWindow::DialogWindow(fw::Dialog& dialog, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(std::make_shared<DialogLink>(DialogLink{&dialog})) {
  setAttribute(Qt::WA_DeleteOnClose);
  QFontMetrics fm(font());
  const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  avgChar_ = std::max(1, (fm.horizontalAdvance(alphabet) + 26) / 52);

  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  content_ = new QWidget(this);
  outer_->addWidget(content_);
  auto* root = new QVBoxLayout(content_);
  root->setContentsMargins(10, 10, 10, 10);
  root->setSpacing(8);
  buildBox(dialog.layout().root(), root, true);
  for (const auto& [page, grids] : gridsOfPage_) alignFirstColumn(grids);
  if (!dialog.lResizable) outer_->setSizeConstraint(QLayout::SetFixedSize);

  syncAll();
  captionChanged();
  dialog.addObserver(this);
}

DialogWindow::~DialogWindow() {
  disconnect(qApp, nullptr, this, nullptr);
  if (link_->dialog) link_->dialog->removeObserver(this);
  link_->dialog = nullptr;
}

int DialogWindow::charsToPixels(int chars) const { return chars * avgChar_; }

QWidget* DialogWindow::widgetFor(int id) const {
  auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

QLabel* DialogWindow::labelFor(int id) const {
  auto it = labels_.find(id);
  return it == labels_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Building

void DialogWindow::buildBox(const LayoutNode& node, QVBoxLayout* into, bool root) {
  fw::Dialog& d = *link_->dialog;
  QGridLayout* grid = nullptr;
  int gridRow = 0;
  for (const auto& child : node.children) {
    if (child->kind != LayoutNode::Kind::Row) grid = nullptr;
    switch (child->kind) {
      case LayoutNode::Kind::Row: {
        if (!grid) {
          grid = new QGridLayout;
          grid->setHorizontalSpacing(8);
          grid->setVerticalSpacing(6);
          into->addLayout(grid);
          gridsOfPage_[buildingPage_].push_back(grid);
          gridRow = 0;
        }
        addRow(*child, grid, gridRow++);
        break;
      }
      case LayoutNode::Kind::Box: {
        const fw::Control* c = child->id ? d.findControl(child->id) : nullptr;
        if (c && c->kind == ControlKind::Page && root) {
          if (!tabs_) {
            tabs_ = new QTabWidget(this);
            into->addWidget(tabs_);
            connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
              if (syncing_ || !link_->dialog || index < 0 || index >= static_cast<int>(tabPages_.size())) return;
              link_->dialog->userPage(tabPages_[index]);
            });
          }
          auto* page = new QWidget;
          auto* layout = new QVBoxLayout(page);
          layout->setContentsMargins(8, 8, 8, 8);
          buildingPage_ = child->id;
          buildBox(*child, layout, false);
          buildingPage_ = 0;
          layout->addStretch(1);
          tabPages_.push_back(child->id);
          tabs_->addTab(page, q(c->label));
          widgets_[child->id] = page;
        } else if (c && c->kind == ControlKind::GroupBox) {
          auto* group = new QGroupBox(q(c->label));
          auto* layout = new QVBoxLayout(group);
          buildBox(*child, layout, false);
          into->addWidget(group);
          widgets_[child->id] = group;
        } else {
          auto* layout = new QVBoxLayout;
          layout->setContentsMargins(0, 0, 0, 0);
          buildBox(*child, layout, false);
          into->addLayout(layout);
        }
        break;
      }
      case LayoutNode::Kind::Columns: {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        for (const auto& column : child->children) {
          auto* col = new QVBoxLayout;
          const fw::Control* c = column->id ? d.findControl(column->id) : nullptr;
          if (c && c->kind == ControlKind::GroupBox) {
            auto* group = new QGroupBox(q(c->label));
            auto* layout = new QVBoxLayout(group);
            buildBox(*column, layout, false);
            col->addWidget(group);
            widgets_[column->id] = group;
          } else {
            buildBox(*column, col, false);
          }
          col->addStretch(1);
          row->addLayout(col);
        }
        row->addStretch(1);
        into->addLayout(row);
        break;
      }
      case LayoutNode::Kind::ButtonBar: {
        auto* bar = new QHBoxLayout;
        bar->addStretch(1);
        for (int id : child->ids) {
          fw::Control* c = d.findControl(id);
          if (c) bar->addWidget(makeControl(*c, this));
        }
        if (root) {
          // The dialog's own buttons stay in sight below content that scrolls.
          bar->setContentsMargins(10, 0, 10, 10);
          outer_->addLayout(bar);
        } else {
          into->addLayout(bar);
        }
        break;
      }
      case LayoutNode::Kind::Stretch:
        into->addStretch(1);
        break;
      case LayoutNode::Kind::Cell:
        break;
    }
  }
}

void DialogWindow::addRow(const LayoutNode& row, QGridLayout* grid, int r) {
  fw::Dialog& d = *link_->dialog;
  int col = 0;
  for (const auto& cell : row.children) {
    int span = std::max(cell->span, 1);
    if (!cell->ids.empty()) {
      fw::Control* first = d.findControl(cell->ids.front());
      if (first) {
        QWidget* w = makeCell(*cell, nullptr);
        if (!ownTextControl(first->kind) && !first->label.empty()) {
          auto* label = new QLabel(q(first->label));
          label->setBuddy(widgetFor(first->id));
          labels_[first->id] = label;
          grid->addWidget(label, r, col, Qt::AlignLeft | Qt::AlignVCenter);
        }
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        if (first->kind == ControlKind::Memo || first->kind == ControlKind::Browse) align = Qt::Alignment();
        grid->addWidget(w, r, col + 1, 1, 2 * span - 1, align);
      }
    }
    col += 2 * span;
  }
  // Everything stays at its width on the left; the free room goes right.
  grid->setColumnStretch(std::max(col, grid->columnCount()), 1);
}

QWidget* DialogWindow::makeCell(const LayoutNode& cell, QWidget* parent) {
  fw::Dialog& d = *link_->dialog;
  if (cell.ids.size() == 1) return makeControl(*d.findControl(cell.ids.front()), parent);
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  QWidget* field = nullptr;
  for (int id : cell.ids) {
    fw::Control* c = d.findControl(id);
    if (!c) continue;
    QWidget* w = makeControl(*c, box);
    layout->addWidget(w);
    // Alt+Down in the field opens the lookup beside it (it is no tab stop).
    if (c->kind == ControlKind::BitmapButton && field) {
      lookupOf_[field] = id;
      field->installEventFilter(this);
    } else if (!field && c->isTextControl()) {
      field = w;
    }
  }
  return box;
}

QWidget* DialogWindow::makeControl(fw::Control& c, QWidget* parent) {
  QWidget* w = nullptr;
  int id = c.id;
  auto model = [link = link_]() { return link->dialog; };
  switch (c.kind) {
    case ControlKind::Edit: {
      if (c.masked) {
        w = new MaskedLineEdit(link_, id, parent);
      } else {
        auto* e = new QLineEdit(parent);
        connect(e, &QLineEdit::textEdited, this, [model, id](const QString& t) {
          if (auto* m = model()) m->userSetText(id, t.toStdString());
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { pressDefault(); });
        w = e;
      }
      if (c.widthChars > 0) w->setFixedWidth(charsToPixels(c.widthChars) + 14);
      break;
    }
    case ControlKind::Memo: {
      auto* m = new MemoEdit(link_, id, parent);
      m->setMinimumSize(charsToPixels(std::max(c.widthChars, 10)) + 20,
                        m->fontMetrics().lineSpacing() * std::max(c.lines, 2) + 12);
      w = m;
      break;
    }
    case ControlKind::ComboBox: {
      auto* cb = new QComboBox(parent);
      cb->setEditable(c.editable);
      connect(cb, &QComboBox::activated, this, [model, id](int index) {
        if (auto* m = model()) m->userSelect(id, index);
      });
      if (c.editable) {
        connect(cb->lineEdit(), &QLineEdit::textEdited, this, [model, id](const QString& t) {
          if (auto* m = model()) m->userSetText(id, t.toStdString());
        });
      }
      if (c.widthChars > 0) cb->setFixedWidth(charsToPixels(c.widthChars) + 34);
      w = cb;
      break;
    }
    case ControlKind::CheckBox: {
      auto* cb = new QCheckBox(q(c.label), parent);
      connect(cb, &QCheckBox::clicked, this, [model, id](bool on) {
        if (auto* m = model()) m->userSetCheck(id, on);
      });
      w = cb;
      break;
    }
    case ControlKind::Radio: {
      auto* rb = new QRadioButton(q(c.label), parent);
      rb->setAutoExclusive(false);  // the model keeps its groups exclusive
      connect(rb, &QRadioButton::clicked, this, [model, id](bool) {
        if (auto* m = model()) m->userSetCheck(id, true);
      });
      w = rb;
      break;
    }
    case ControlKind::Button: {
      auto* b = new QPushButton(q(c.label), parent);
      b->setAutoDefault(false);
      b->setDefault(c.isDefault);
      connect(b, &QPushButton::clicked, this, [model, id] {
        if (auto* m = model()) m->userClick(id);
      });
      w = b;
      break;
    }
    case ControlKind::BitmapButton: {
      auto* b = new BitmapButton(parent);
      if (c.bitmap) b->setBitmaps(c.bitmap->upBitmap(), c.bitmap->pressedBitmap());
      connect(b, &QToolButton::clicked, this, [model, id] {
        if (auto* m = model()) m->userClick(id);
      });
      w = b;
      break;
    }
    case ControlKind::Static: {
      auto* l = new QLabel(parent);
      if (c.widthChars > 0) l->setMinimumWidth(charsToPixels(c.widthChars));
      l->setTextInteractionFlags(Qt::TextSelectableByMouse);
      w = l;
      break;
    }
    case ControlKind::Browse: {
      if (c.browse) {
        w = new BrowseView(link_, id, charsToPixels(std::max(c.widthChars, 10)), std::max(c.lines, 3), parent);
        break;
      }
      // A list the dialog made no grid for: a framed placeholder holds its
      // place in the layout.
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      f->setMinimumSize(charsToPixels(std::max(c.widthChars, 10)),
                        f->fontMetrics().lineSpacing() * std::max(c.lines, 3) + 8);
      auto* layout = new QVBoxLayout(f);
      auto* hint = new QLabel(q(c.label.empty() ? std::string("Liste") : c.label), f);
      hint->setAlignment(Qt::AlignCenter);
      hint->setEnabled(false);
      layout->addWidget(hint);
      w = f;
      break;
    }
    case ControlKind::Progress: {
      auto* p = new ProgressBarWidget(link_, id, parent);
      if (c.widthChars > 0) p->setFixedWidth(charsToPixels(c.widthChars));
      w = p;
      break;
    }
    case ControlKind::Chart: {
      auto* chart = new ChartWidget(link_, id, parent);
      chart->setMinimumSize(charsToPixels(std::max(c.widthChars, 40)),
                            chart->fontMetrics().lineSpacing() * std::max(c.lines, 10));
      w = chart;
      break;
    }
    case ControlKind::GroupBox:
    case ControlKind::Page:
      w = new QWidget(parent);
      break;
  }
  widgets_[id] = w;
  watchFocus(w, id);
  return w;
}

void DialogWindow::alignFirstColumn(const std::vector<QGridLayout*>& grids) {
  int widest = 0;
  for (QGridLayout* g : grids)
    for (int r = 0; r < g->rowCount(); ++r)
      if (QLayoutItem* item = g->itemAtPosition(r, 0); item && item->widget() && qobject_cast<QLabel*>(item->widget()))
        widest = std::max(widest, item->widget()->sizeHint().width());
  for (QGridLayout* g : grids) g->setColumnMinimumWidth(0, widest);
}

void DialogWindow::watchFocus(QWidget* w, int id) { w->installEventFilter(new FocusWatcher(link_, id, w)); }

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    auto it = lookupOf_.find(watched);
    if (it != lookupOf_.end() && k->key() == Qt::Key_Down && k->modifiers() == Qt::AltModifier) {
      if (fw::Dialog* d = link_->dialog) d->userClick(it->second);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DialogWindow::pressDefault() {
  fw::Dialog* d = link_->dialog;
  if (!d) return;
  d->userPressDefault();
}

// ---------------------------------------------------------------------------
// Model -> widgets

void DialogWindow::syncAll() {
  fw::Dialog* d = link_->dialog;
  if (!d) return;
  for (int id : d->controlIds()) sync(id);
  pageChanged(d->activePage());
}

void DialogWindow::sync(int id) {
  fw::Dialog* d = link_->dialog;
  QWidget* w = widgetFor(id);
  const fw::Control* c = d ? d->findControl(id) : nullptr;
  if (!w || !c) return;
  syncing_ = true;
  bool readOnlyLook = false;
  switch (c->kind) {
    case ControlKind::Edit:
      if (auto* m = dynamic_cast<MaskedLineEdit*>(w)) {
        m->syncFromModel();
        m->setReadOnly(c->readOnly);
      } else if (auto* e = static_cast<QLineEdit*>(w)) {
        QString text = q(c->text);
        if (e->text() != text) e->setText(text);
        e->setReadOnly(c->readOnly);
        e->setMaxLength(c->maxLength > 0 ? c->maxLength : 32767);
      }
      readOnlyLook = c->readOnly;
      setTextColour(w, QPalette::Text, c->textColour);
      break;
    case ControlKind::Memo:
      static_cast<MemoEdit*>(w)->syncFromModel();
      readOnlyLook = c->readOnly;
      break;
    case ControlKind::ComboBox: {
      auto* cb = static_cast<QComboBox*>(w);
      QStringList items;
      for (const auto& i : c->items) items << q(i);
      QStringList shown;
      for (int i = 0; i < cb->count(); ++i) shown << cb->itemText(i);
      if (items != shown) {
        cb->clear();
        cb->addItems(items);
      }
      cb->setCurrentIndex(c->curSel);
      if (c->editable && cb->lineEdit() && cb->lineEdit()->text() != q(c->text)) cb->lineEdit()->setText(q(c->text));
      break;
    }
    case ControlKind::CheckBox:
    case ControlKind::Radio: {
      auto* b = static_cast<QAbstractButton*>(w);
      b->setText(q(c->label));
      b->setChecked(c->checked);
      break;
    }
    case ControlKind::Button:
      static_cast<QPushButton*>(w)->setText(q(c->label));
      break;
    case ControlKind::Static:
      static_cast<QLabel*>(w)->setText(q(c->text));
      setTextColour(w, QPalette::WindowText, c->textColour);
      break;
    case ControlKind::GroupBox:
      if (auto* g = dynamic_cast<QGroupBox*>(w)) g->setTitle(q(c->label));
      break;
    case ControlKind::Page: {
      auto it = std::find(tabPages_.begin(), tabPages_.end(), id);
      if (tabs_ && it != tabPages_.end()) {
        int index = static_cast<int>(it - tabPages_.begin());
        tabs_->setTabText(index, q(c->label));
        tabs_->setTabEnabled(index, c->enabled);
      }
      syncing_ = false;
      return;
    }
    case ControlKind::Progress:
      w->update();
      break;
    case ControlKind::Chart:
      if (auto* chart = dynamic_cast<ChartWidget*>(w)) chart->syncFromModel();
      break;
    case ControlKind::Browse:
      if (auto* b = dynamic_cast<BrowseView*>(w)) b->syncFromModel();
      break;
    default:
      break;
  }
  if (c->kind != ControlKind::Page && c->kind != ControlKind::GroupBox) w->setEnabled(c->enabled);
  w->setFocusPolicy(c->tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  if (c->kind == ControlKind::Progress || c->kind == ControlKind::Chart) w->setFocusPolicy(Qt::NoFocus);
  if (c->isTextControl()) {
    // Read-only edits show the window's background (and cannot be typed into).
    QPalette p = w->palette();
    bool grey = readOnlyLook && d->app().lUseNoEditColor;
    setEnabledColour(p, QPalette::Base, QApplication::palette().color(grey ? QPalette::Window : QPalette::Base));
    w->setPalette(p);
  }
  w->setToolTip(q(c->masked && !c->masked->tip().empty() ? c->masked->tip() : c->tip));
  w->setHidden(!c->visible);
  if (QLabel* label = labelFor(id)) {
    label->setText(q(c->label));
    label->setHidden(!c->visible);
    setTextColour(label, QPalette::WindowText, c->labelColour);
  }
  syncing_ = false;
}

void DialogWindow::controlChanged(int id) { sync(id); }

void DialogWindow::captionChanged() {
  if (fw::Dialog* d = link_->dialog) setWindowTitle(q(d->caption()));
}

void DialogWindow::focusRequested(int id) {
  if (QWidget* w = widgetFor(id)) w->setFocus(Qt::OtherFocusReason);
}

void DialogWindow::pageChanged(int pageId) {
  if (!tabs_) return;
  auto it = std::find(tabPages_.begin(), tabPages_.end(), pageId);
  if (it == tabPages_.end()) return;
  syncing_ = true;
  tabs_->setCurrentIndex(static_cast<int>(it - tabPages_.begin()));
  syncing_ = false;
}

void DialogWindow::dialogEnabledChanged(bool enabled) { setEnabled(enabled); }

void DialogWindow::showRequested() {
  show();
  raise();
  activateWindow();
}

QSize DialogWindow::roomOnScreen() const {
  QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
  // Less the title bar and the frame the window manager adds.
  return {avail.width() - 16, avail.height() - 40};
}

void DialogWindow::fitToScreen() {
  adjustSize();
  const QSize room = roomOnScreen();
  const QSize below(0, sizeHint().height() - content_->sizeHint().height());  // the button bar
  const QSize want = content_->sizeHint().expandedTo(content_->minimumSizeHint()) + below;
  if (scroll_ || (want.width() <= room.width() && want.height() <= room.height())) return;
  outer_->removeWidget(content_);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(content_);
  outer_->insertWidget(0, scroll_);
  outer_->setSizeConstraint(QLayout::SetDefaultConstraint);
  // The field with the keyboard is always in sight, however it got there.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (scroll_ && now && content_->isAncestorOf(now)) scroll_->ensureWidgetVisible(now, 20, 20);
  });
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  const QSize full(want.width() + (want.height() > room.height() ? bar : 0),
                   want.height() + (want.width() > room.width() ? bar : 0));
  setMinimumSize(full.boundedTo(QSize(480, 320)));
  setMaximumSize(full);
  resize(full.boundedTo(room));
}

void DialogWindow::placeAndShow() {
  fw::Dialog* d = link_->dialog;
  if (!d) return;
  fitToScreen();
  QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
  fw::Rect screenRect{avail.x(), avail.y(), avail.width(), avail.height()};
  std::optional<fw::Rect> parentRect;
  if (parentWidget()) {
    QRect g = parentWidget()->geometry();
    parentRect = fw::Rect{g.x(), g.y(), g.width(), g.height()};
  }
  fw::Rect r = d->setWnd(width(), height(), screenRect, parentRect);
  // A size kept from a larger screen is cut to this one's room.
  const QSize room = roomOnScreen();
  if (d->lResizable) resize(QSize(r.width, r.height).boundedTo(room));
  const int x = std::clamp(r.x, avail.x(), std::max(avail.x(), avail.x() + room.width() - width()));
  const int y = std::clamp(r.y, avail.y(), std::max(avail.y(), avail.y() + room.height() - height()));
  move(x, y);
  show();
}

void DialogWindow::closing() {
  fw::Dialog* d = link_->dialog;
  if (d) {
    d->noteGeometry({x(), y(), width(), height()});
    d->removeObserver(this);
  }
  link_->dialog = nullptr;
  closing_ = true;
  close();
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The dialog asks the main window for its context menu.
  if (fw::Dialog* d = link_->dialog) d->userContextMenu(event->globalPos().x(), event->globalPos().y());
  event->accept();
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  fw::Dialog* d = link_->dialog;
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !d) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (d->findControl(fw::IDCANCEL)) d->userClick(fw::IDCANCEL);
  else d->userClose();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  if (closing_ || !link_->dialog) {
    event->accept();
    return;
  }
  // The title bar's close button: the dialog decides (it may ask to save).
  event->ignore();
  link_->dialog->userClose();
}

}  // namespace zev::gui
