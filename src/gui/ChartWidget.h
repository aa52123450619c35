// A dialog's figures and charts (ChartModel): the table of figures on the
// left, beside it the charts drawn with Qt Charts (bars per category, a line
// over the months). It installs the model's `saveImage`, which writes the
// charts as a PNG picture or an SVG drawing.
#pragma once

#include <QWidget>

#include "gui/DialogLink.h"

class QTableWidget;
class QVBoxLayout;

namespace zev::fw {
class ChartModel;
}

namespace zev::gui {

class ChartWidget : public QWidget {
 public:
  ChartWidget(DialogRef dialog, int id, QWidget* parent = nullptr);
  ~ChartWidget() override;
  // Draws the model's figures and charts anew.
  void syncFromModel();

 private:
  fw::ChartModel* model() const;
  bool saveImage(const std::string& path, std::string* problem);

  DialogRef dialog_;
  int id_;
  QTableWidget* table_;
  QWidget* charts_;
  QVBoxLayout* chartLayout_;
};

}  // namespace zev::gui
