#include "report/PdfStream.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>

#include "base/FileIo.h"
#include "report/ReportPainter.h"

namespace zev::report {

// The file under its temporary name, written through the platform in
// blocks (the PDF writer hands over many small pieces).
class PdfStream::Device : public QIODevice {
 public:
  explicit Device(std::unique_ptr<File> file) : file_(std::move(file)) {}
  bool isSequential() const override { return true; }
  const Status& status() const { return status_; }
  Status sync() {
    flushBlock();
    return status_.isOk() ? file_->sync() : status_;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    if (!status_.isOk()) return -1;
    block_.append(data, static_cast<size_t>(len));
    if (block_.size() >= kBlock) flushBlock();
    return status_.isOk() ? len : -1;
  }

 private:
  static constexpr size_t kBlock = 256 * 1024;
  void flushBlock() {
    if (block_.empty() || !status_.isOk()) return;
    status_ = file_->write(offset_, block_.data(), block_.size());
    offset_ += block_.size();
    block_.clear();
  }
  std::unique_ptr<File> file_;
  uint64_t offset_ = 0;
  std::string block_;
  Status status_;
};

PdfStream::PdfStream(Platform& platform, std::filesystem::path path)
    : platform_(platform), path_(std::move(path)), temp_(path_) {
  temp_ += ".tmp";
}

PdfStream::~PdfStream() {
  if (finished_) return;
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
  writer_.reset();
  device_.reset();
  if (platform_.exists(temp_)) ignoreCleanupError(platform_.remove(temp_));
}

Status PdfStream::failed(const Status& s) {
  return Status(s.code(), "PDF-Datei >" + path_.string() + "< kann nicht geschrieben werden: " + s.message());
}

Status PdfStream::begin(const std::string& title, const PageSetup& page) {
  auto file = platform_.open(temp_, OpenMode::CreateTruncate);
  if (!file) return failed(file.status());
  device_ = std::make_unique<Device>(std::move(*file));
  device_->open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(device_.get());
  writer_->setResolution(1200);
  writer_->setTitle(QString::fromStdString(title));
  writer_->setCreator(QStringLiteral("zevreport"));
  ReportDocument paper;
  paper.page = page;
  writer_->setPageLayout(ReportPainter::pageLayout(paper));
  return Status::ok();
}

Status PdfStream::addPage(const ReportPage& page) {
  if (!writer_) return Status::invalid("PDF nicht begonnen");
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) return failed(Status::ioError("Das Ausgabegerät lässt sich nicht beschreiben."));
  } else if (!writer_->newPage()) {
    return failed(Status::ioError("Neue Seite auf dem Ausgabegerät nicht möglich."));
  }
  ReportPainter::paintPage(*painter_, page, writer_->logicalDpiX(), writer_->logicalDpiY());
  ++pages_;
  if (!device_->status().isOk()) return failed(device_->status());
  return Status::ok();
}

Status PdfStream::finish() {
  if (pages_ == 0) return Status::invalid("Der Bericht enthält keine Seite.");
  if (!painter_->end()) return failed(Status::ioError("Die Ausgabe konnte nicht abgeschlossen werden."));
  painter_.reset();
  writer_.reset();
  Status s = device_->sync();
  device_->close();
  device_.reset();
  if (s.isOk() && platform_.exists(path_)) s = platform_.copyPermissions(path_, temp_);
  if (s.isOk()) s = platform_.rename(temp_, path_);
  if (!s.isOk()) return failed(s);
  finished_ = true;
  auto dir = path_.parent_path();
  (void)platform_.syncDirectory(dir.empty() ? std::filesystem::path(".") : dir);
  return Status::ok();
}

}  // namespace zev::report
