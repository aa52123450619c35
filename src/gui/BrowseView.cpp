#include "gui/BrowseView.h"

#include <QAbstractSlider>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

#include "framework/BrowseGrid.h"
#include "framework/Dialog.h"
#include "gui/BrowseTableModel.h"

namespace zev::gui {
namespace {

constexpr int kDefaultRowHeight = 20;

// The grid's table; tells whether a cell editor is open (the keys are then
// the editor's, not the grid's).
class GridTable : public QTableView {
 public:
  using QTableView::QTableView;
  bool editing() const { return state() == QAbstractItemView::EditingState; }
};

}  // namespace

BrowseView::BrowseView(DialogRef dialog, int listId, int widthPixels, int lines, QWidget* parent)
    : QWidget(parent), dialog_(std::move(dialog)), listId_(listId) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  table_ = new GridTable(this);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  layout->addWidget(table_, 1);
  layout->addWidget(scroll_);
  model_ = new BrowseTableModel(dialog_, listId_, this);
  table_->setModel(model_);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideRight);  // cut-text mode: "..." at the cell's edge
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);  // the filler takes the rest
  table_->horizontalHeader()->setHighlightSections(false);
  table_->horizontalHeader()->setSectionsMovable(true);
  int rowHeight = std::max(kDefaultRowHeight, table_->fontMetrics().height() + 4);
  fw::BrowseGrid* g = grid();
  if (g) rowHeight = g->linesPerRow() > 1 ? (table_->fontMetrics().height() + 1) * g->linesPerRow() : rowHeight;
  table_->verticalHeader()->setDefaultSectionSize(rowHeight);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  if (g && !g->showsHeader()) table_->horizontalHeader()->hide();
  int header = table_->horizontalHeader()->isHidden() ? 0 : table_->horizontalHeader()->sizeHint().height();
  setMinimumSize(std::max(widthPixels, 120), header + rowHeight * std::max(lines, 3) + 4);
  table_->viewport()->installEventFilter(this);
  table_->installEventFilter(this);
  setFocusProxy(table_);

  connect(scroll_, &QAbstractSlider::actionTriggered, this, [this](int action) { scrollAction(action); });
  connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (fw::BrowseGrid* g = grid()) g->userSortByColumn(section);
  });
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    fw::BrowseGrid* g = grid();
    if (syncing_ || !g || section >= static_cast<int>(g->displayColumns().size())) return;
    g->userResizeColumn(section, size);
  });
  connect(table_->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    fw::BrowseGrid* g = grid();
    if (syncing_ || !g) return;
    // The model reorders its columns; the header goes back to plain order.
    syncing_ = true;
    table_->horizontalHeader()->moveSection(to, from);
    syncing_ = false;
    g->userMoveColumn(from, to);
  });
  model_->onRows = [this] { showRows(); };
  model_->onLayout = [this] { showColumns(); };
  model_->onState = [this] { syncFromModel(); };
  showColumns();
  syncFromModel();
}

BrowseView::~BrowseView() { model_->detach(); }

fw::BrowseGrid* BrowseView::grid() const { return dialog_->dialog ? dialog_->dialog->browse(listId_) : nullptr; }

int BrowseView::fittingRows() const {
  int h = table_->viewport()->height();
  int row = table_->verticalHeader()->defaultSectionSize();
  return std::max(1, h / std::max(row, 1));
}

void BrowseView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fw::BrowseGrid* g = grid()) g->setVisibleRows(fittingRows());
}

void BrowseView::syncFromModel() {
  fw::BrowseGrid* g = grid();
  if (!g) return;
  table_->setEnabled(g->enabled());
  // Tab leaves the list for the next control; only while its cells are
  // edited does it move from cell to cell.
  table_->setTabKeyNavigation(g->isEditing());
  table_->setEditTriggers(g->isEditing() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionsMovable(g->Col_Change);
  showRows();
}

void BrowseView::showColumns() {
  fw::BrowseGrid* g = grid();
  if (!g) return;
  syncing_ = true;
  const auto& cols = g->displayColumns();
  for (size_t i = 0; i < cols.size(); ++i) {
    table_->horizontalHeader()->setSectionResizeMode(static_cast<int>(i),
                                                      g->Col_Resize ? QHeaderView::Interactive : QHeaderView::Fixed);
    if (i + 1 < cols.size()) table_->setColumnWidth(static_cast<int>(i), cols[i].width);
  }
  syncing_ = false;
  showRows();
}

void BrowseView::showRows() {
  fw::BrowseGrid* g = grid();
  if (!g) return;
  syncing_ = true;
  if (!g->rows().empty()) {
    QModelIndex current = model_->index(g->currentRow(), 0);
    table_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  syncScrollBar();
  syncing_ = false;
}

void BrowseView::syncScrollBar() {
  fw::BrowseGrid* g = grid();
  if (!g) return;
  int range = g->scrollRange();
  int page = std::max(1, g->visibleRows() / g->scrollDivisor());
  scroll_->setEnabled(range > 0 && g->enabled());
  scroll_->setRange(0, std::max(0, range - page));
  scroll_->setPageStep(page);
  scroll_->setSingleStep(1);
  scroll_->setValue(g->scrollPos());
}

void BrowseView::scrollAction(int action) {
  fw::BrowseGrid* g = grid();
  if (!g || syncing_) return;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: g->userKey(fw::BrowseKey::Down); break;
    case QAbstractSlider::SliderSingleStepSub: g->userKey(fw::BrowseKey::Up); break;
    case QAbstractSlider::SliderPageStepAdd: g->userKey(fw::BrowseKey::PageDown); break;
    case QAbstractSlider::SliderPageStepSub: g->userKey(fw::BrowseKey::PageUp); break;
    case QAbstractSlider::SliderToMinimum: g->userKey(fw::BrowseKey::Home); break;
    case QAbstractSlider::SliderToMaximum: g->userKey(fw::BrowseKey::End); break;
    case QAbstractSlider::SliderMove:
      if (scroll_->sliderPosition() >= scroll_->maximum()) g->userKey(fw::BrowseKey::End);
      else g->userScrollTo(scroll_->sliderPosition());
      break;
    default:
      return;
  }
  // The bar shows where the grid really stands.
  QMetaObject::invokeMethod(this, [this] { syncScrollBar(); }, Qt::QueuedConnection);
}

bool BrowseView::eventFilter(QObject* watched, QEvent* event) {
  fw::BrowseGrid* g = grid();
  if (!g) return QWidget::eventFilter(watched, event);
  // The rows that fit follow the viewport: on a page shown later the outer
  // widget is resized before the table inside it.
  if (watched == table_->viewport() && event->type() == QEvent::Resize) g->setVisibleRows(fittingRows());
  if (watched == table_ && event->type() == QEvent::FocusIn) {
    // The dialog knows which control has the focus (new and delete in mode E
    // go to a focused grid).
    QTimer::singleShot(0, this, [link = dialog_, id = listId_] {
      if (link->dialog) link->dialog->userFocus(id);
    });
  }
  if (watched == table_ && event->type() == QEvent::KeyPress && !static_cast<GridTable*>(table_)->editing()) {
    auto* k = static_cast<QKeyEvent*>(event);
    bool ctrl = k->modifiers() & Qt::ControlModifier;
    switch (k->key()) {
      case Qt::Key_Up: g->userKey(fw::BrowseKey::Up); return true;
      case Qt::Key_Down: g->userKey(fw::BrowseKey::Down); return true;
      case Qt::Key_PageUp: g->userKey(fw::BrowseKey::PageUp); return true;
      case Qt::Key_PageDown: g->userKey(fw::BrowseKey::PageDown); return true;
      case Qt::Key_Home:
        if (ctrl) table_->horizontalScrollBar()->setValue(0);
        else g->userKey(fw::BrowseKey::Home);
        return true;
      case Qt::Key_End:
        if (ctrl) table_->horizontalScrollBar()->setValue(table_->horizontalScrollBar()->maximum());
        else g->userKey(fw::BrowseKey::End);
        return true;
      case Qt::Key_Insert: g->userKey(fw::BrowseKey::Insert); return true;
      case Qt::Key_Delete: g->userKey(fw::BrowseKey::Delete); return true;
      case Qt::Key_Backspace: g->userKey(fw::BrowseKey::Backspace); return true;
      case Qt::Key_Space:
        if (g->multipleSelection()) {
          g->userKey(fw::BrowseKey::Space);
          return true;
        }
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Return in the list of a lookup ("Übernehmen" its default button)
        // takes the row and closes; elsewhere Return keeps its meaning.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) && dialog_->dialog &&
            dialog_->dialog->defaultButton() == fw::IDOK && !g->rows().empty()) {
          dialog_->dialog->userPressDefault();
          return true;
        }
        break;
      case Qt::Key_Shift:
        return true;
      default:
        break;
    }
    QString text = k->text();
    if (!g->isEditing() && g->lSeekChar && text.size() == 1 && text.at(0).isLetterOrNumber()) {
      g->userKey(fw::BrowseKey::Char, text.at(0).unicode());
      return true;
    }
    if (!g->isEditing() && text.size() == 1 && text.at(0).isPrint()) return true;
  }
  if (watched == table_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton) break;
        table_->setFocus(Qt::MouseFocusReason);
        QModelIndex at = table_->indexAt(m->position().toPoint());
        if (!at.isValid()) {
          if (g->isEditing()) g->userAppendRow();  // a click below the last row
          return true;
        }
        g->userClick(at.row(), m->modifiers() & Qt::ControlModifier);
        return !g->isEditing();
      }
      case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        QModelIndex at = table_->indexAt(m->position().toPoint());
        if (!at.isValid()) return true;
        if (g->isEditing() && (model_->flags(at) & Qt::ItemIsEditable)) break;
        g->userDoubleClick(at.row(), at.column());
        return true;
      }
      case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        int steps = w->angleDelta().y() / 40;
        for (int i = 0; i < std::abs(steps); ++i) g->userKey(steps > 0 ? fw::BrowseKey::Up : fw::BrowseKey::Down);
        return true;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zev::gui
