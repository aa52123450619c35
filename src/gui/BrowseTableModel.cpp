#include "gui/BrowseTableModel.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

#include "framework/Dialog.h"
#include "gui/GuiColours.h"

namespace zev::gui {

BrowseTableModel::BrowseTableModel(DialogRef dialog, int listId, QObject* parent)
    : QAbstractTableModel(parent), dialog_(std::move(dialog)), listId_(listId) {
  if (fw::BrowseGrid* g = grid()) {
    observed_ = g;
    g->addObserver(this);
  }
}

BrowseTableModel::~BrowseTableModel() { detach(); }

void BrowseTableModel::detach() {
  if (observed_ && dialog_->dialog) observed_->removeObserver(this);
  observed_ = nullptr;
}

fw::BrowseGrid* BrowseTableModel::grid() const {
  return dialog_->dialog ? dialog_->dialog->browse(listId_) : nullptr;
}

int BrowseTableModel::rowCount(const QModelIndex& parent) const {
  fw::BrowseGrid* g = grid();
  return parent.isValid() || !g ? 0 : static_cast<int>(g->rows().size());
}

int BrowseTableModel::columnCount(const QModelIndex& parent) const {
  fw::BrowseGrid* g = grid();
  return parent.isValid() || !g ? 0 : static_cast<int>(g->displayColumns().size());
}

QVariant BrowseTableModel::data(const QModelIndex& index, int role) const {
  fw::BrowseGrid* g = grid();
  if (!g || !index.isValid()) return {};
  const auto& rows = g->rows();
  const auto& cols = g->displayColumns();
  if (index.row() >= static_cast<int>(rows.size()) || index.column() >= static_cast<int>(cols.size())) return {};
  const fw::BrowseRow& row = rows[static_cast<size_t>(index.row())];
  size_t c = static_cast<size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return c < row.cells.size() ? QString::fromStdString(row.cells[c]) : QString();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (cols[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole: {
      fw::Colour colour = c < row.textColours.size() ? row.textColours[c] : fw::kDefaultColour;
      if (colour == fw::kDefaultColour) colour = row.rowColour;
      if (colour != fw::kDefaultColour) return QBrush(toQColor(colour));
      return {};
    }
    case Qt::BackgroundRole: {
      if (g->multipleSelection() && g->isSelected(row.record))
        return QBrush(QApplication::palette().color(QPalette::Highlight).lighter(160));
      fw::Colour colour = c < row.backgrounds.size() ? row.backgrounds[c] : fw::kDefaultColour;
      if (index.row() == g->currentRow() && g->nManualColor != fw::kDefaultColour) colour = g->nManualColor;
      if (colour != fw::kDefaultColour) return QBrush(toQColor(colour));
      return {};
    }
    default:
      return {};
  }
}

QVariant BrowseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  fw::BrowseGrid* g = grid();
  if (!g || orientation != Qt::Horizontal) return {};
  const auto& cols = g->displayColumns();
  if (section < 0 || section >= static_cast<int>(cols.size())) return {};
  const auto& col = cols[static_cast<size_t>(section)];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(col.title);
    case Qt::ForegroundRole:
      if (col.sorted) return QBrush(toQColor(g->ColSortTxtColor));
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (col.rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
  }
}

Qt::ItemFlags BrowseTableModel::flags(const QModelIndex& index) const {
  fw::BrowseGrid* g = grid();
  if (!g || !index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const auto& cols = g->displayColumns();
  if (g->isEditing() && index.column() < static_cast<int>(cols.size()) && cols[static_cast<size_t>(index.column())].editable)
    f |= Qt::ItemIsEditable;
  return f;
}

bool BrowseTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  fw::BrowseGrid* g = grid();
  if (!g || role != Qt::EditRole) return false;
  return g->userEditCell(index.row(), index.column(), value.toString().toStdString()).isOk();
}

void BrowseTableModel::rowsChanged() {
  beginResetModel();
  endResetModel();
  if (onRows) onRows();
}

void BrowseTableModel::columnsChanged() {
  beginResetModel();
  endResetModel();
  if (onLayout) onLayout();
}

void BrowseTableModel::stateChanged() {
  if (onState) onState();
}

}  // namespace zev::gui
