// The preview window of the report runtime: one page at a time with page
// navigation and zoom, printing (print dialog) and saving as PDF. It makes
// its title known in the window registry and closes itself when another
// run of the same report asks it to.
#pragma once

#include <memory>

#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QSpinBox>
#include <QComboBox>
#include <QTimer>

#include "ReportJob.h"
#include "output/ReportWindowRegistry.h"

namespace zev::reportapp {

class PreviewWindow : public QMainWindow {
  Q_OBJECT

 public:
  PreviewWindow(Platform& platform, std::unique_ptr<ReportJob> job,
                std::unique_ptr<output::ReportWindowRegistry::Registration> registration);

  void showPage(int index);
  int pageIndex() const { return page_; }
  void setZoom(double zoom);

 private:
  void printReport();
  void saveAsPdf();
  void render();

  Platform& platform_;
  std::unique_ptr<ReportJob> job_;
  std::unique_ptr<output::ReportWindowRegistry::Registration> registration_;
  QScrollArea* scroll_ = nullptr;
  QLabel* image_ = nullptr;
  QSpinBox* pageBox_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QLabel* pageCount_ = nullptr;
  QTimer closePoll_;
  int page_ = 0;
  double zoom_ = 1.0;
};

}  // namespace zev::reportapp
