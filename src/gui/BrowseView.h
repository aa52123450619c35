// The window of a browse grid: a table view over the rows the grid model
// holds, with a scroll bar of its own whose range and position come from
// the grid (key positions, not a row count). Keys, clicks, the scroll bar,
// the wheel, title clicks and column drags go to the grid model; the grid
// reads the records and the view shows its rows.
#pragma once

#include <QWidget>

#include "gui/DialogLink.h"

class QScrollBar;
class QTableView;

namespace zev::fw {
class BrowseGrid;
}

namespace zev::gui {

class BrowseTableModel;

class BrowseView : public QWidget {
 public:
  BrowseView(DialogRef dialog, int listId, int widthPixels, int lines, QWidget* parent = nullptr);
  ~BrowseView() override;

  QTableView* table() const { return table_; }
  QScrollBar* scrollBar() const { return scroll_; }
  BrowseTableModel* model() const { return model_; }
  // The grid's state (enabled, edit state) and rows shown again.
  void syncFromModel();
  // Rows that fit into the view.
  int fittingRows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  fw::BrowseGrid* grid() const;
  void showRows();
  void showColumns();
  void syncScrollBar();
  void scrollAction(int action);

  DialogRef dialog_;
  int listId_;
  QTableView* table_;
  QScrollBar* scroll_;
  BrowseTableModel* model_;
  bool syncing_ = false;
};

}  // namespace zev::gui
