#include "report/QtTextMeasurer.h"

#include <QString>

namespace zev::report {
namespace {

constexpr double kReferenceDpi = 1200.0;
constexpr double kMmPerPx = 25.4 / kReferenceDpi;

std::string fontKey(const FontSpec& f) {
  return f.family + "|" + std::to_string(f.size) + "|" + (f.bold ? "b" : "") + (f.italic ? "i" : "") +
         (f.underline ? "u" : "");
}

}  // namespace

QtTextMeasurer::QtTextMeasurer() : device_(8, 8, QImage::Format_ARGB32) {
  const int dpm = static_cast<int>(kReferenceDpi / 0.0254 + 0.5);
  device_.setDotsPerMeterX(dpm);
  device_.setDotsPerMeterY(dpm);
}

QFont QtTextMeasurer::makeFont(const FontSpec& f) {
  QFont font(QString::fromStdString(f.family));
  font.setPointSizeF(f.size);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setHintingPreference(QFont::PreferNoHinting);
  // No ligatures: a PDF reader's search and copy then find "offen", not "oﬀen",
  // and widths are the same on every device.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

const QFontMetricsF& QtTextMeasurer::metrics(const FontSpec& f) {
  auto& slot = cache_[fontKey(f)];
  if (!slot) slot = std::make_unique<QFontMetricsF>(makeFont(f), &device_);
  return *slot;
}

double QtTextMeasurer::width(const FontSpec& f, std::string_view utf8) {
  QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return metrics(f).horizontalAdvance(s) * kMmPerPx;
}

double QtTextMeasurer::lineHeight(const FontSpec& f) { return metrics(f).lineSpacing() * kMmPerPx; }

}  // namespace zev::report
