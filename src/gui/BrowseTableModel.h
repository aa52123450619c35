// The Qt model of a browse grid: the rows the grid holds (only those that
// fit into the view) as table rows, the displayed columns as table columns.
// It reads nothing itself: every row comes from the grid model, which reads
// the records when the person scrolls.
#pragma once

#include <QAbstractTableModel>

#include "framework/BrowseGrid.h"
#include "gui/DialogLink.h"

namespace zev::gui {

class BrowseTableModel : public QAbstractTableModel, public fw::BrowseObserver {
 public:
  BrowseTableModel(DialogRef dialog, int listId, QObject* parent = nullptr);
  ~BrowseTableModel() override;

  // The grid model, or nullptr once its dialog is gone.
  fw::BrowseGrid* grid() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // BrowseObserver
  void rowsChanged() override;
  void columnsChanged() override;
  void stateChanged() override;

  // Called after rows or columns changed (the view follows the current row).
  std::function<void()> onRows;
  std::function<void()> onLayout;
  std::function<void()> onState;

  void detach();

 private:
  DialogRef dialog_;
  int listId_;
  fw::BrowseGrid* observed_ = nullptr;
};

}  // namespace zev::gui
