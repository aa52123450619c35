// The preview window of the report runtime: one page at a time with page
// navigation and zoom (steps, "Ganze Seite" fits the page into the window),
// printing (print dialog) and saving as PDF. It makes its title known in
// the window registry and closes itself when another run of the same
// report asks it to.
//
// Its controls carry object names for tests and accessibility: firstPage,
// previousPage, pageNumber (spin box), pageCount (" von N"), nextPage,
// lastPage, zoom (combo box), zoomIn, zoomOut, fitPage, print, saveAsPdf,
// close, pageImage.
#pragma once

#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

#include "ReportJob.h"
#include "output/ReportWindowRegistry.h"

namespace zev::reportapp {

class PreviewWindow : public QMainWindow {
  Q_OBJECT

 public:
  PreviewWindow(Platform& platform, std::unique_ptr<ReportJob> job,
                std::unique_ptr<output::ReportWindowRegistry::Registration> registration);

  // The folder "Als PDF speichern" proposes: the clerk's documents folder.
  static QString clerksFolder();

  void showPage(int index);
  int pageIndex() const { return page_; }
  int pageCount() const;
  // The zoom factor (1.0 = paper size at 96 dots per inch).
  void setZoom(double zoom);
  double zoom() const { return zoom_; }
  void zoomIn();
  void zoomOut();
  // The whole page in the window, kept when the window changes its size.
  void fitPage();
  bool fitsPage() const { return fit_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void printReport();
  void saveAsPdf();
  void render();
  double fitZoom() const;
  void showZoom();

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
  bool fit_ = false;
};

}  // namespace zev::reportapp
