// Page images for the preview: one QImage per page at a zoom factor
// (1.0 = 96 dots per inch, the size of the paper on a usual screen).
#pragma once

#include <QImage>

#include "base/Status.h"
#include "report/ReportDocument.h"

namespace zev::report {

class PageImageRenderer {
 public:
  // pageIndex is 0-based. Zoom is kept between 0.1 and 8.
  static Result<QImage> render(const ReportDocument& doc, int pageIndex, double zoom);
};

}  // namespace zev::report
