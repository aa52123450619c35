#include "report/PrinterOutput.h"

namespace zev::report {
namespace {

// How a message names the printer: its queue, else the file it writes.
std::string printerText(const QPrinter& printer) {
  if (!printer.printerName().isEmpty()) return "Drucker >" + printer.printerName().toStdString() + "<";
  if (!printer.outputFileName().isEmpty()) return "Druckdatei >" + printer.outputFileName().toStdString() + "<";
  return "Standarddrucker";
}

}  // namespace

Status PrinterOutput::print(const ReportDocument& doc, QPrinter& printer, const PageRange& range) {
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(doc.title.empty() ? "Bericht" : doc.title));
  if (!printer.isValid()) return Status::notFound("Der " + printerText(printer) + " ist nicht verfügbar.");
  Status s = ReportPainter::paintDocument(doc, printer, range);
  if (!s.isOk()) return Status(s.code(), "Drucken auf " + printerText(printer) + ": " + s.message());
  return Status::ok();
}

}  // namespace zev::report
