#include "report/ReportPainter.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include "report/QtTextMeasurer.h"

namespace zev::report {
namespace {

QColor toColor(uint32_t rgb) { return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

Qt::Alignment toAlignment(Align a) {
  switch (a) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Right: return Qt::AlignRight;
    case Align::Centre: return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

}  // namespace

void ReportPainter::paintPage(QPainter& painter, const ReportPage& page, double dpiX, double dpiY) {
  const double sx = dpiX / 25.4, sy = dpiY / 25.4;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const PagePrimitive& prim : page.items) {
    if (const auto* t = std::get_if<TextRun>(&prim)) {
      painter.setFont(QtTextMeasurer::makeFont(t->font));
      painter.setPen(toColor(t->color));
      QRectF r(t->x * sx, t->y * sy, t->w * sx, t->h * sy);
      painter.drawText(r, toAlignment(t->align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                       QString::fromStdString(t->text));
    } else if (const auto* l = std::get_if<LineShape>(&prim)) {
      QPen pen(toColor(l->color));
      pen.setWidthF(std::max(0.05, l->width) * sx);
      pen.setCapStyle(Qt::FlatCap);
      painter.setPen(pen);
      painter.drawLine(QPointF(l->x1 * sx, l->y1 * sy), QPointF(l->x2 * sx, l->y2 * sy));
    } else if (const auto* b = std::get_if<BoxShape>(&prim)) {
      if (b->width > 0) {
        QPen pen(toColor(b->color));
        pen.setWidthF(b->width * sx);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
      } else {
        painter.setPen(Qt::NoPen);
      }
      painter.setBrush(b->hasFill ? QBrush(toColor(b->fill)) : QBrush(Qt::NoBrush));
      painter.drawRect(QRectF(b->x * sx, b->y * sy, b->w * sx, b->h * sy));
      painter.setBrush(Qt::NoBrush);
    } else if (const auto* p = std::get_if<Picture>(&prim)) {
      if (p->image) painter.drawImage(QRectF(p->x * sx, p->y * sy, p->w * sx, p->h * sy), *p->image);
    }
  }
  painter.restore();
}

QPageLayout ReportPainter::pageLayout(const ReportDocument& doc) {
  const PageSetup& pg = doc.page;
  // QPageSize wants the portrait size; the orientation turns it.
  QSizeF portrait(std::min(pg.width, pg.height), std::max(pg.width, pg.height));
  QPageSize size(portrait, QPageSize::Millimeter, QString::fromStdString(pg.sizeName), QPageSize::FuzzyMatch);
  return QPageLayout(size, pg.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

Status ReportPainter::paintDocument(const ReportDocument& doc, QPagedPaintDevice& device, const PageRange& range) {
  if (doc.pages.empty()) return Status::invalid("Der Bericht enthält keine Seite.");
  const int count = static_cast<int>(doc.pages.size());
  int first = std::max(1, range.first);
  int last = range.last <= 0 ? count : std::min(range.last, count);
  if (first > last) return Status::invalid("Der Seitenbereich " + std::to_string(range.first) + " bis " +
                                           std::to_string(range.last) + " enthält keine Seite.");
  QPageLayout layout = pageLayout(doc);
  if (!device.setPageLayout(layout)) {
    // Printers refuse margins below their hardware minimum; the page then
    // keeps the printer's margins and only size and orientation are set.
    device.setPageSize(layout.pageSize());
    device.setPageOrientation(layout.orientation());
  }
  QPainter painter;
  if (!painter.begin(&device)) return Status::ioError("Das Ausgabegerät lässt sich nicht beschreiben.");
  const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
  bool firstPage = true;
  for (int copy = 0; copy < std::max(1, range.copies); ++copy)
    for (int p = first; p <= last; ++p) {
      if (!firstPage && !device.newPage()) {
        painter.end();
        return Status::ioError("Neue Seite auf dem Ausgabegerät nicht möglich.");
      }
      firstPage = false;
      paintPage(painter, doc.pages[p - 1], dpiX, dpiY);
    }
  if (!painter.end()) return Status::ioError("Die Ausgabe konnte nicht abgeschlossen werden.");
  return Status::ok();
}

}  // namespace zev::report
