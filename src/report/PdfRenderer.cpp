#include "report/PdfRenderer.h"

#include <QBuffer>
#include <QPdfWriter>

#include "report/PdfStream.h"
#include "report/ReportPainter.h"

namespace zev::report {

Result<std::string> PdfRenderer::render(const ReportDocument& doc) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setTitle(QString::fromStdString(doc.title));
    writer.setCreator(QStringLiteral("zevreport"));
    Status s = ReportPainter::paintDocument(doc, writer);
    if (!s.isOk()) return s;
  }
  const QByteArray& bytes = buffer.data();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

Status PdfRenderer::writeFile(const ReportDocument& doc, Platform& platform, const std::filesystem::path& path) {
  if (doc.pages.empty()) return Status::invalid("Der Bericht enthält keine Seite.");
  PdfStream pdf(platform, path);
  ZEV_RETURN_IF_ERROR(pdf.begin(doc.title, doc.page));
  for (const ReportPage& page : doc.pages) ZEV_RETURN_IF_ERROR(pdf.addPage(page));
  return pdf.finish();
}

}  // namespace zev::report
