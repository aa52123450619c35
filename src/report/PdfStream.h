// A PDF written page by page as the pages are laid out: each page is
// painted into the file and forgotten, so a list of thousands of pages
// needs no more memory than one page (QPdfWriter, fonts embedded). The file
// is written under a temporary name through the platform and takes its
// place only when it is complete.
//
//   PdfStream pdf(platform, "liste.pdf");
//   ZEV_RETURN_IF_ERROR(pdf.begin(doc.title, doc.page));
//   for (...) ZEV_RETURN_IF_ERROR(pdf.addPage(page));
//   ZEV_RETURN_IF_ERROR(pdf.finish());
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/Platform.h"
#include "report/ReportDocument.h"

class QPainter;
class QPdfWriter;

namespace zev::report {

class PdfStream {
 public:
  PdfStream(Platform& platform, std::filesystem::path path);
  ~PdfStream();  // a file not finished is removed
  PdfStream(const PdfStream&) = delete;
  PdfStream& operator=(const PdfStream&) = delete;

  Status begin(const std::string& title, const PageSetup& page);
  Status addPage(const ReportPage& page);
  // Completes the file and puts it in place of an existing one.
  Status finish();
  int pages() const { return pages_; }

 private:
  class Device;
  Status failed(const Status& s);

  Platform& platform_;
  std::filesystem::path path_, temp_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  int pages_ = 0;
  bool finished_ = false;
};

}  // namespace zev::report
