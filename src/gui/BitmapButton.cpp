#include "gui/BitmapButton.h"

#include <QPainter>
#include <QPixmap>

namespace zev::gui {

QIcon BitmapButton::iconFor(const std::string& name, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (name.rfind("BU_FARBE", 0) == 0) {
    // Colour choice: three colour fields.
    int w = size / 3;
    p.fillRect(0, 0, w, size, QColor(200, 40, 40));
    p.fillRect(w, 0, w, size, QColor(40, 160, 40));
    p.fillRect(2 * w, 0, size - 2 * w, size, QColor(40, 40, 200));
  } else {
    // Picker: three dots.
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    qreal r = size / 10.0 + 0.5;
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(size * (i + 1) / 4.0, size * 0.6), r, r);
  }
  return QIcon(pixmap);
}

void BitmapButton::setBitmaps(const std::string& up, const std::string&) {
  int size = fontMetrics().height();
  setIcon(iconFor(up, size));
  setIconSize(QSize(size, size));
}

}  // namespace zev::gui
