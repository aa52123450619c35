#include "report/PrinterOutput.h"

namespace zev::report {

Status PrinterOutput::print(const ReportDocument& doc, QPrinter& printer, const PageRange& range) {
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(doc.title.empty() ? "Bericht" : doc.title));
  if (!printer.isValid()) return Status::notFound("Der Drucker >" + printer.printerName().toStdString() + "< ist nicht verfügbar.");
  Status s = ReportPainter::paintDocument(doc, printer, range);
  if (!s.isOk()) return Status(s.code(), "Drucken auf >" + printer.printerName().toStdString() + "<: " + s.message());
  return Status::ok();
}

}  // namespace zev::report
