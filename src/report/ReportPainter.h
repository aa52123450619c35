// Paints laid-out pages with QPainter: the common ground of the PDF, preview
// image and printer outputs.
#pragma once

#include <QPageLayout>

#include "base/Status.h"
#include "report/ReportDocument.h"

class QPainter;
class QPagedPaintDevice;

namespace zev::report {

struct PageRange {
  int first = 1;  // 1-based
  int last = 0;   // 0: to the end
  int copies = 1; // the whole range this often, one copy after the other
};

class ReportPainter {
 public:
  // Paints one page. The painter's origin is the paper's top left corner and
  // its device has the given resolution (dots per inch).
  static void paintPage(QPainter& painter, const ReportPage& page, double dpiX, double dpiY);
  // Paper size and orientation of the document, without margins.
  static QPageLayout pageLayout(const ReportDocument& doc);
  // Paints the pages of the range onto a paged device (PDF writer, printer),
  // one device page each. The device gets the document's page layout.
  static Status paintDocument(const ReportDocument& doc, QPagedPaintDevice& device, const PageRange& range = {});
};

}  // namespace zev::report
