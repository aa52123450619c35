#include "PreviewWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

#include "report/PageImageRenderer.h"
#include "report/PdfRenderer.h"
#include "report/PrinterOutput.h"

namespace zev::reportapp {
namespace {

constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};

}  // namespace

PreviewWindow::PreviewWindow(Platform& platform, std::unique_ptr<ReportJob> job,
                             std::unique_ptr<output::ReportWindowRegistry::Registration> registration)
    : platform_(platform), job_(std::move(job)), registration_(std::move(registration)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(job_->title()));
  const int pages = static_cast<int>(job_->document().pages.size());

  auto* bar = addToolBar("Ansicht");
  bar->setMovable(false);
  QAction* first = bar->addAction("|<");
  first->setToolTip("Erste Seite");
  QAction* prev = bar->addAction("<");
  prev->setToolTip("Vorige Seite");
  prev->setShortcut(QKeySequence(Qt::Key_PageUp));
  pageBox_ = new QSpinBox(this);
  pageBox_->setRange(1, std::max(1, pages));
  bar->addWidget(pageBox_);
  pageCount_ = new QLabel(QString(" von %1 ").arg(pages), this);
  bar->addWidget(pageCount_);
  QAction* next = bar->addAction(">");
  next->setToolTip("Nächste Seite");
  next->setShortcut(QKeySequence(Qt::Key_PageDown));
  QAction* last = bar->addAction(">|");
  last->setToolTip("Letzte Seite");
  bar->addSeparator();
  zoomBox_ = new QComboBox(this);
  for (double z : kZooms) zoomBox_->addItem(QString("%1 %").arg(static_cast<int>(z * 100)), z);
  zoomBox_->setCurrentIndex(2);
  bar->addWidget(zoomBox_);
  bar->addSeparator();
  QAction* print = bar->addAction("Drucken");
  print->setShortcut(QKeySequence::Print);
  QAction* save = bar->addAction("Als PDF speichern");
  save->setShortcut(QKeySequence::Save);
  bar->addSeparator();
  QAction* closeAction = bar->addAction("Schließen");
  closeAction->setShortcut(QKeySequence(Qt::Key_Escape));

  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  image_ = new QLabel;
  image_->setAlignment(Qt::AlignCenter);
  scroll_->setWidget(image_);
  setCentralWidget(scroll_);

  connect(first, &QAction::triggered, this, [this] { showPage(0); });
  connect(prev, &QAction::triggered, this, [this] { showPage(page_ - 1); });
  connect(next, &QAction::triggered, this, [this] { showPage(page_ + 1); });
  connect(last, &QAction::triggered, this,
          [this] { showPage(static_cast<int>(job_->document().pages.size()) - 1); });
  connect(pageBox_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    if (v - 1 != page_) showPage(v - 1);
  });
  connect(zoomBox_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
  connect(print, &QAction::triggered, this, [this] { printReport(); });
  connect(save, &QAction::triggered, this, [this] { saveAsPdf(); });
  connect(closeAction, &QAction::triggered, this, &QWidget::close);

  // Another run of the same report asks this preview to close.
  connect(&closePoll_, &QTimer::timeout, this, [this] {
    if (registration_ && registration_->closeRequested()) close();
  });
  closePoll_.start(300);

  resize(900, 1000);
  render();
}

void PreviewWindow::showPage(int index) {
  int pages = static_cast<int>(job_->document().pages.size());
  if (pages == 0) return;
  page_ = std::clamp(index, 0, pages - 1);
  pageBox_->blockSignals(true);
  pageBox_->setValue(page_ + 1);
  pageBox_->blockSignals(false);
  render();
}

void PreviewWindow::setZoom(double zoom) {
  zoom_ = zoom;
  render();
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

void PreviewWindow::saveAsPdf() {
  QString name = QFileDialog::getSaveFileName(this, "Als PDF speichern",
                                              QString::fromStdString(job_->title()) + ".pdf", "PDF (*.pdf)");
  if (name.isEmpty()) return;
  Status s = report::PdfRenderer::writeFile(job_->document(), platform_, name.toStdString());
  if (!s.isOk()) QMessageBox::critical(this, "Fehler", QString::fromStdString(s.message()));
}

}  // namespace zev::reportapp
