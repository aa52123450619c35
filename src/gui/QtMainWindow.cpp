#include "gui/QtMainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/PasswordFields.h"
#include "app/ToolBar.h"
#include "framework/Dialog.h"
#include "gui/BrowseView.h"
#include "gui/DialogWindow.h"
#include "gui/QtAppView.h"

namespace zev::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A tool-bar picture: the function's short name on a coloured tile.
QIcon tileIcon(const QString& label, const QColor& colour) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colour.darker(140));
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
  QFont f = QApplication::font();
  f.setBold(true);
  f.setPixelSize(label.size() > 2 ? 10 : 13);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, label);
  return QIcon(pm);
}

QIcon toolIcon(const app::ToolButton& b) {
  const std::string& n = b.bitmapUp;
  auto starts = [&](const char* prefix) { return n.rfind(prefix, 0) == 0; };
  QStyle* s = QApplication::style();
  const QColor members(0x2f, 0x5f, 0x9e), output(0x3a, 0x7d, 0x44), money(0xb0, 0x6a, 0x1c),
      outside(0x6b, 0x4c, 0x9a), end(0xa8, 0x32, 0x32);
  if (starts("BU_BOF")) return s->standardIcon(QStyle::SP_MediaSkipBackward);
  if (starts("BU_BACK")) return s->standardIcon(QStyle::SP_ArrowLeft);
  if (starts("BU_FORWARD")) return s->standardIcon(QStyle::SP_ArrowRight);
  if (starts("BU_EOF")) return s->standardIcon(QStyle::SP_MediaSkipForward);
  if (starts("BU_ADR_END")) return tileIcon("Ende", end);
  if (starts("BU_ADR")) return tileIcon("M", members);
  if (starts("BU_2PERS")) return tileIcon("2P", members);
  if (starts("BU_LSBANK")) return tileIcon("Kto", members);
  if (starts("BU_RS")) return tileIcon("RS", members);
  if (starts("BU_RB")) return tileIcon("RB", members);
  if (starts("BU_HINWEIS")) return tileIcon("!", members);
  if (starts("BU_HAUS")) return tileIcon("Ver", members);
  if (starts("BU_MB")) return tileIcon("MB", money);
  if (starts("BU_VEREIN") || starts("BU_VUD")) return tileIcon("V", members.darker(120));
  if (starts("BU_LS")) return tileIcon("LS", money);
  if (starts("BU_MAHN")) return tileIcon("Mah", money);
  if (starts("BU_BRIEF")) return tileIcon("Bri", output);
  if (starts("BU_ZEBU")) return tileIcon("Zei", output);
  if (starts("BU_LIST")) return tileIcon("Lis", output);
  if (starts("BU_EXPORT")) return tileIcon("Exp", output);
  if (starts("BU_STATISTK")) return tileIcon("Sta", output);
  if (starts("BU_TC")) return tileIcon("TC", outside);
  if (starts("BM_ARCHIV")) return tileIcon("Arc", outside);
  if (starts("SCANNER")) return tileIcon("Sc", outside);
  return tileIcon("?", Qt::gray);
}

}  // namespace

// The central area: the association's window background and, while
// maintenance mode is on, its banner.
class QtMainWindow::Banner : public QWidget {
 public:
  explicit Banner(app::MainWindow& app, QWidget* parent) : QWidget(parent), app_(app) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xe9, 0xed, 0xf2));
    setPalette(pal);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    std::string text = app_.banner();
    QFont name = font();
    name.setPointSizeF(name.pointSizeF() * 2.2);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0xc6, 0xcd, 0xd6));
    p.drawText(rect().adjusted(0, 0, -24, -24), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("ZEV4WIN"));
    if (text.empty()) return;
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(128, 64, 64));
    p.drawText(QRect(0, 50, width(), p.fontMetrics().height() * 2), Qt::AlignHCenter | Qt::AlignTop, q(text));
  }

 private:
  app::MainWindow& app_;
};

QtMainWindow::QtMainWindow(app::MainWindow& app) : app_(app) {
  setObjectName("ZevWin");
  setWindowTitle(q(app.cCaption));
  banner_ = new Banner(app, this);
  setCentralWidget(banner_);
  toolBar_ = addToolBar(QStringLiteral("Symbolleiste"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(28, 28));
  statusBar()->setSizeGripEnabled(true);
  view_ = std::make_unique<QtAppView>(app, this, statusBar());
  app_.addObserver(this);
  app_.setView(this);
  qApp->installEventFilter(this);
  buildMenu();
  buildToolBar();
  statusBarChanged();
  resize(1100, 720);
}

QtMainWindow::~QtMainWindow() {
  qApp->removeEventFilter(this);
  app_.removeObserver(this);
  if (app_.view() == this) app_.setView(nullptr);
}

QAction* QtMainWindow::menuAction(int id) const {
  auto it = menuActions_.find(id);
  return it == menuActions_.end() ? nullptr : it->second;
}

QAction* QtMainWindow::toolAction(int number) const {
  auto it = toolActions_.find(number);
  return it == toolActions_.end() ? nullptr : it->second;
}

void QtMainWindow::buildMenu() {
  menuBar()->clear();
  menuActions_.clear();
  for (const auto& popup : app_.menu().popups()) {
    QMenu* menu = menuBar()->addMenu(q(popup.caption));
    menu->setToolTipsVisible(true);
    bool lastSeparator = true;
    for (const auto& item : popup.items) {
      if (item.separator()) {
        if (!lastSeparator) menu->addSeparator();
        lastSeparator = true;
        continue;
      }
      lastSeparator = false;
      QString text = q(item.caption);
      if (!item.keyText.empty()) text += QStringLiteral("\t") + q(item.keyText);
      QAction* a = menu->addAction(text);
      a->setEnabled(item.enabled);
      a->setToolTip(q(app_.menu().hintFor(item.id)));
      const int id = item.id;
      connect(a, &QAction::hovered, this, [this, id] { app_.showMenuHint(id); });
      connect(a, &QAction::triggered, this, [this, id] { app_.command(id); });
      menuActions_[id] = a;
    }
    // A disabled item still tells why while the mouse rests on it.
    connect(menu, &QMenu::hovered, this, [this](QAction* a) {
      for (const auto& [id, action] : menuActions_)
        if (action == a) app_.showMenuHint(id);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { app_.showStatusHint("Bereit"); });
  }
}

void QtMainWindow::buildToolBar() {
  toolBar_->clear();
  toolActions_.clear();
  for (const auto& b : app_.tools().buttons()) {
    if (b.separatorBefore) toolBar_->addSeparator();
    QAction* a = toolBar_->addAction(toolIcon(b), q(b.hintTitle));
    const int number = b.number;
    const int command = b.command;
    connect(a, &QAction::triggered, this, [this, command] {
      if (command == app::ToolBar::kSysClose)
        app_.postMessage(fw::kMainWindow, app::MainWindow::kWmSysCommand, app::MainWindow::kScClose, 0);
      else
        app_.command(command);
    });
    connect(a, &QAction::hovered, this, [this, number] {
      std::string hint = app_.tools().hintFor(number);
      auto cut = hint.find("\r\n");
      app_.showStatusHint(cut == std::string::npos ? hint : hint.substr(cut + 2));
    });
    toolActions_[number] = a;
  }
  toolBarChanged();
}

void QtMainWindow::menuChanged() { buildMenu(); }

void QtMainWindow::toolBarChanged() {
  for (const auto& b : app_.tools().buttons()) {
    QAction* a = toolAction(b.number);
    if (!a) continue;
    a->setEnabled(b.isEnabled());
    std::string hint = app_.tools().hintFor(b.number);
    QString tip = q(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    a->setToolTip(tip);
  }
}

void QtMainWindow::bannerChanged() { banner_->update(); }

std::optional<int> QtMainWindow::trackPopup(const app::ContextMenu& menu, int x, int y) {
  QMenu popup(this);
  std::map<QAction*, int> ids;
  for (const auto& item : menu.items) {
    QAction* a = popup.addAction(q(item.caption));
    a->setEnabled(item.enabled);
    ids[a] = item.id;
  }
  QAction* chosen = popup.exec(QPoint(x, y));
  if (!chosen) return std::nullopt;
  return ids[chosen];
}

void QtMainWindow::focusControl(fw::HWND window, int control, int selStart, int selEnd) {
  DialogWindow* w = view_->windowOf(window);
  if (!w) return;
  auto* edit = qobject_cast<QLineEdit*>(w->widgetFor(control));
  if (!edit) return;
  w->activateWindow();
  edit->setFocus(Qt::ShortcutFocusReason);
  int length = edit->text().size();
  int start = std::min(selStart, length);
  int end = selEnd < 0 ? length : std::min(selEnd, length);
  if (selStart == 0 && selEnd < 0) edit->selectAll();
  else edit->setSelection(start, end - start);
}

void QtMainWindow::contextMenuAtFocus() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return;
  requestContextMenu(focused, focused->mapToGlobal(QPoint(-2, -2)));
}

fw::Dialog* QtMainWindow::dialogOf(QWidget* w) const {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* dw = dynamic_cast<DialogWindow*>(p)) return dw->dialog();
  return nullptr;
}

void QtMainWindow::requestContextMenu(QWidget* at, const QPoint& globalPos) {
  fw::Dialog* d = dialogOf(at);
  if (!d || d->dialogType() != 1) return;  // only record dialogs have context menus
  app_.activate(d->hwnd());
  int64_t pos = (static_cast<int64_t>(globalPos.y() & 0xFFFF) << 16) | (globalPos.x() & 0xFFFF);
  app_.postMessage(fw::kMainWindow, fw::WM_CONTEXTMENU, d->mode(), pos);
}

void QtMainWindow::showMainWindow(bool maximised) {
  if (maximised) showMaximized();
  else showNormal();
}

void QtMainWindow::enableMainWindow(bool enabled) {
  menuBar()->setEnabled(enabled);
  toolBar_->setEnabled(enabled);
}

void QtMainWindow::dialogCreated(fw::Dialog& dialog) {
  // Password fields hide what is typed.
  auto* fields = dynamic_cast<app::PasswordFields*>(&dialog);
  if (!fields) return;
  DialogWindow* w = view_->windowOf(dialog.hwnd());
  if (!w) return;
  for (int id : fields->passwordControls())
    if (auto* e = qobject_cast<QLineEdit*>(w->widgetFor(id))) e->setEchoMode(QLineEdit::Password);
}

void QtMainWindow::statusBarChanged() {
  // The title follows the login (association and clerk), which sets the
  // status bar as well.
  if (windowTitle() != q(app_.cCaption)) setWindowTitle(q(app_.cCaption));
  const auto& panels = app_.statusBar().getStatusBar();
  for (size_t i = 1; i < panels.size(); ++i) {
    if (panels_.size() < i) {
      auto* label = new QLabel(this);
      label->setFrameShape(QFrame::StyledPanel);
      label->setContentsMargins(6, 0, 6, 0);
      statusBar()->addPermanentWidget(label);
      panels_.push_back(label);
    }
    panels_[i - 1]->setText(q(panels[i].text));
  }
}

void QtMainWindow::mainWindowDestroyed() {
  closing_ = true;
  close();
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->isAutoRepeat() || !watched->isWidgetType()) break;
      auto* w = static_cast<QWidget*>(watched);
      // Each key press reaches the application object once, at its window.
      if (!w->isWindow() && QApplication::focusWidget() != watched) break;
      // A message box, an open drop-down or a file chooser answers its own
      // keys: Return there is that window's, never a save of the dialog
      // behind it.
      if (!ownsKeys(w)) break;
      Qt::KeyboardModifiers m = k->modifiers();
      const bool alt = m & Qt::AltModifier, ctrl = m & Qt::ControlModifier;
      // Alt+letter is a hot key (or nothing): it never reaches a field as
      // text. Alt with Ctrl is AltGr on some keyboards and types @, € ...
      const bool letterOrDigit = (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) ||
                                 (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9) ||
                                 k->key() == Qt::Key_Adiaeresis || k->key() == Qt::Key_Odiaeresis ||
                                 k->key() == Qt::Key_Udiaeresis || k->key() == Qt::Key_ssharp;
      int vkey = virtualKey(k->key());
      if (!vkey) return alt && !ctrl && letterOrDigit;
      // Up and Down move within a list, a drop-down or a multi-line edit,
      // never to another record.
      if ((vkey == app::vk::Up || vkey == app::vk::Down) && !alt && !ctrl && movesWithinItself(w)) break;
      if (app_.keyDown(vkey, alt, ctrl, m & Qt::ShiftModifier)) return true;
      return alt && !ctrl && letterOrDigit;
    }
    case QEvent::WindowActivate:
      if (auto* dw = dynamic_cast<DialogWindow*>(watched))
        if (dw->dialog()) app_.activate(dw->dialog()->hwnd());
      break;
    case QEvent::ContextMenu:
      if (watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (dialogOf(w) && !dynamic_cast<DialogWindow*>(w)) {
          requestContextMenu(w, static_cast<QContextMenuEvent*>(event)->globalPos());
          return true;
        }
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
  if (closing_ || app_.destroyed()) {
    event->accept();
    return;
  }
  // The application object decides (maintenance mode, open edits).
  event->ignore();
  app_.postMessage(fw::kMainWindow, app::MainWindow::kWmSysCommand, app::MainWindow::kScClose, 0);
}

void QtMainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange)
    app_.lMaximised = isMaximized();
  QMainWindow::changeEvent(event);
}

bool QtMainWindow::ownsKeys(QWidget* w) const {
  if (QApplication::activePopupWidget()) return false;
  QWidget* top = w->window();
  if (top != this && !dynamic_cast<DialogWindow*>(top)) return false;
  QWidget* modal = QApplication::activeModalWidget();
  return !modal || modal == top;
}

bool QtMainWindow::movesWithinItself(QWidget* w) {
  for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QPlainTextEdit*>(p) ||
        dynamic_cast<BrowseView*>(p))
      return true;
  return false;
}

int QtMainWindow::virtualKey(int k) {
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return app::vk::F1 + (k - Qt::Key_F1);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // the same codes
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return app::vk::Return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return app::vk::Tab;
    case Qt::Key_Up: return app::vk::Up;
    case Qt::Key_Down: return app::vk::Down;
    case Qt::Key_Shift: return app::vk::Shift;
    case Qt::Key_Control: return app::vk::Control;
    case Qt::Key_Alt: return app::vk::Menu;
    default: return 0;
  }
}

}  // namespace zev::gui
