// Printing a laid-out report on a printer (QPrinter over CUPS). Choosing the
// printer ("?" asks with the print dialog) is the caller's part; this paints
// on the printer it gets, the paper edge as origin.
#pragma once

#include <QPrinter>

#include "base/Status.h"
#include "report/ReportDocument.h"
#include "report/ReportPainter.h"

namespace zev::report {

class PrinterOutput {
 public:
  static Status print(const ReportDocument& doc, QPrinter& printer, const PageRange& range = {});
};

}  // namespace zev::report
