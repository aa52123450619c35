#include "PreviewWindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QKeySequence>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QToolBar>

#include "report/PageImageRenderer.h"
#include "report/PdfRenderer.h"
#include "report/PrinterOutput.h"

namespace zev::reportapp {
namespace {

constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
constexpr double kPixelsPerMm = 96.0 / 25.4;  // zoom 1.0

QAction* toolAction(QToolBar* bar, const char* name, const QString& text, const QString& tip,
                   const QKeySequence& key = {}) {
  QAction* a = bar->addAction(text);
  a->setObjectName(name);
  if (!tip.isEmpty()) a->setToolTip(tip);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}

// A file name from the report's title: no folder separators.
QString fileNameOf(const std::string& title) {
  QString name = QString::fromStdString(title).trimmed();
  name.replace('/', '_').replace('\\', '_');
  return (name.isEmpty() ? QString("Bericht") : name) + ".pdf";
}

}  // namespace

PreviewWindow::PreviewWindow(Platform& platform, std::unique_ptr<ReportJob> job,
                             std::unique_ptr<output::ReportWindowRegistry::Registration> registration)
    : platform_(platform), job_(std::move(job)), registration_(std::move(registration)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("reportPreview");
  setWindowTitle(QString::fromStdString(job_->title()));
  const int pages = pageCount();

  auto* bar = addToolBar("Ansicht");
  bar->setObjectName("previewBar");
  bar->setMovable(false);
  QAction* first = toolAction(bar, "firstPage", "|<", "Erste Seite", QKeySequence(Qt::CTRL | Qt::Key_Home));
  QAction* prev = toolAction(bar, "previousPage", "<", "Vorige Seite", QKeySequence(Qt::Key_PageUp));
  pageBox_ = new QSpinBox(this);
  pageBox_->setObjectName("pageNumber");
  pageBox_->setRange(1, std::max(1, pages));
  bar->addWidget(pageBox_);
  pageCount_ = new QLabel(QString(" von %1 ").arg(pages), this);
  pageCount_->setObjectName("pageCount");
  bar->addWidget(pageCount_);
  QAction* next = toolAction(bar, "nextPage", ">", "Nächste Seite", QKeySequence(Qt::Key_PageDown));
  QAction* last = toolAction(bar, "lastPage", ">|", "Letzte Seite", QKeySequence(Qt::CTRL | Qt::Key_End));
  bar->addSeparator();
  QAction* out = toolAction(bar, "zoomOut", "-", "Verkleinern", QKeySequence::ZoomOut);
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName("zoom");
  zoomBox_->addItem("Ganze Seite", 0.0);
  for (double z : kZooms) zoomBox_->addItem(QString("%1 %").arg(static_cast<int>(z * 100)), z);
  bar->addWidget(zoomBox_);
  QAction* in = toolAction(bar, "zoomIn", "+", "Vergrößern", QKeySequence::ZoomIn);
  QAction* fit = toolAction(bar, "fitPage", "Einpassen", "Die ganze Seite im Fenster");
  bar->addSeparator();
  QAction* print = toolAction(bar, "print", "Drucken", "", QKeySequence::Print);
  QAction* save = toolAction(bar, "saveAsPdf", "Als PDF speichern", "", QKeySequence::Save);
  bar->addSeparator();
  QAction* closeAction = toolAction(bar, "close", "Schließen", "", QKeySequence(Qt::Key_Escape));

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("pageArea");
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  image_ = new QLabel;
  image_->setObjectName("pageImage");
  image_->setAlignment(Qt::AlignCenter);
  scroll_->setWidget(image_);
  setCentralWidget(scroll_);

  connect(first, &QAction::triggered, this, [this] { showPage(0); });
  connect(prev, &QAction::triggered, this, [this] { showPage(page_ - 1); });
  connect(next, &QAction::triggered, this, [this] { showPage(page_ + 1); });
  connect(last, &QAction::triggered, this, [this] { showPage(pageCount() - 1); });
  connect(pageBox_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    if (v - 1 != page_) showPage(v - 1);
  });
  connect(zoomBox_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    double z = zoomBox_->itemData(i).toDouble();
    if (z > 0) setZoom(z);
    else fitPage();
  });
  connect(out, &QAction::triggered, this, [this] { zoomOut(); });
  connect(in, &QAction::triggered, this, [this] { zoomIn(); });
  connect(fit, &QAction::triggered, this, [this] { fitPage(); });
  connect(print, &QAction::triggered, this, [this] { printReport(); });
  connect(save, &QAction::triggered, this, [this] { saveAsPdf(); });
  connect(closeAction, &QAction::triggered, this, &QWidget::close);

  // Another run of the same report asks this preview to close.
  connect(&closePoll_, &QTimer::timeout, this, [this] {
    if (registration_ && registration_->closeRequested()) close();
  });
  closePoll_.start(300);

  resize(900, 1000);
  showZoom();
  render();
}

int PreviewWindow::pageCount() const { return static_cast<int>(job_->document().pages.size()); }

void PreviewWindow::showPage(int index) {
  int pages = pageCount();
  if (pages == 0) return;
  page_ = std::clamp(index, 0, pages - 1);
  pageBox_->blockSignals(true);
  pageBox_->setValue(page_ + 1);
  pageBox_->blockSignals(false);
  render();
}

void PreviewWindow::setZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.1, 8.0);
  fit_ = false;
  showZoom();
  render();
}

void PreviewWindow::zoomIn() {
  for (double z : kZooms)
    if (z > zoom_ + 1e-6) return setZoom(z);
}

void PreviewWindow::zoomOut() {
  for (auto it = std::rbegin(kZooms); it != std::rend(kZooms); ++it)
    if (*it < zoom_ - 1e-6) return setZoom(*it);
}

void PreviewWindow::fitPage() {
  fit_ = true;
  zoom_ = fitZoom();
  showZoom();
  render();
}

double PreviewWindow::fitZoom() const {
  const auto& page = job_->document().page;
  if (page.width <= 0 || page.height <= 0) return 1.0;
  QSize area = scroll_->viewport()->size();
  const double margin = 8;  // a little of the dark background around the paper
  double zx = (area.width() - margin) / (page.width * kPixelsPerMm);
  double zy = (area.height() - margin) / (page.height * kPixelsPerMm);
  return std::clamp(std::min(zx, zy), 0.1, 8.0);
}

// The zoom box shows "Ganze Seite" when fitting, else the step of the zoom.
void PreviewWindow::showZoom() {
  int index = fit_ ? 0 : -1;
  for (int i = 1; !fit_ && i < zoomBox_->count(); ++i)
    if (std::abs(zoomBox_->itemData(i).toDouble() - zoom_) < 1e-6) index = i;
  zoomBox_->setCurrentIndex(index);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (fit_) {
    zoom_ = fitZoom();
    render();
  }
}

void PreviewWindow::render() {
  if (job_->document().pages.empty()) {
    image_->setText("Keine Seiten.");
    return;
  }
  auto img = report::PageImageRenderer::render(job_->document(), page_, zoom_);
  if (!img) {
    image_->setText(QString::fromStdString(img.status().message()));
    return;
  }
  image_->setPixmap(QPixmap::fromImage(*img));
  image_->resize(img->size());
}

void PreviewWindow::printReport() {
  QPrinter printer(QPrinter::HighResolution);
  QString wanted = QString::fromStdString(std::string(job_->record().RI_WPTR));
  if (!wanted.trimmed().isEmpty() && wanted.trimmed() != "?") printer.setPrinterName(wanted.trimmed());
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("Drucken");
  if (dialog.exec() != QDialog::Accepted) return;
  report::PageRange range;
  if (printer.printRange() == QPrinter::PageRange) {
    range.first = printer.fromPage();
    range.last = printer.toPage();
  }
  Status s = report::PrinterOutput::print(job_->document(), printer, range);
  if (!s.isOk()) QMessageBox::critical(this, "Fehler", QString::fromStdString(s.message()));
}

// Where the clerk keeps documents: the desktop's documents folder, else the
// home folder; never the shared data folder the runtime works in.
QString PreviewWindow::clerksFolder() {
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

// Saves every page shown, as the PDF output writes them.
void PreviewWindow::saveAsPdf() {
  QFileDialog dialog(this, "Als PDF speichern", QDir(clerksFolder()).filePath(fileNameOf(job_->title())),
                     "PDF (*.pdf)");
  dialog.setObjectName("saveAsPdfDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix("pdf");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString name = dialog.selectedFiles().first();
  Status s = report::PdfRenderer::writeFile(job_->document(), platform_, name.toStdString());
  if (!s.isOk()) QMessageBox::critical(this, "Fehler", QString::fromStdString(s.message()));
}

}  // namespace zev::reportapp
