#include "report/PageImageRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "report/ReportPainter.h"

namespace zev::report {

Result<QImage> PageImageRenderer::render(const ReportDocument& doc, int pageIndex, double zoom) {
  if (pageIndex < 0 || pageIndex >= static_cast<int>(doc.pages.size()))
    return Status::invalid("Seite " + std::to_string(pageIndex + 1) + " gibt es nicht.");
  zoom = std::clamp(std::isfinite(zoom) ? zoom : 1.0, 0.1, 8.0);
  const double dpi = 96.0 * zoom;
  int w = static_cast<int>(std::lround(doc.page.width / 25.4 * dpi));
  int h = static_cast<int>(std::lround(doc.page.height / 25.4 * dpi));
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) return Status::noSpace("Für die Seitenansicht ist nicht genug Speicher frei.");
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  QPainter painter(&image);
  ReportPainter::paintPage(painter, doc.pages[pageIndex], dpi, dpi);
  painter.end();
  return image;
}

}  // namespace zev::report
