#include "report/PdfRenderer.h"

#include <QBuffer>
#include <QPdfWriter>

#include "base/FileIo.h"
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
  auto bytes = render(doc);
  if (!bytes.isOk()) return bytes.status();
  std::filesystem::path temp = path;
  temp += ".tmp";
  Status s = replaceFile(platform, path, temp, *bytes);
  if (!s.isOk())
    return Status(s.code(), "PDF-Datei >" + path.string() + "< kann nicht geschrieben werden: " + s.message());
  return Status::ok();
}

}  // namespace zev::report
