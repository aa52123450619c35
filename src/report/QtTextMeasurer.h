// Text metrics from Qt's font engine, taken at a fine reference resolution
// without hinting so that they hold for PDF, printer and screen alike.
// Needs a QGuiApplication.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include "report/TextMeasurer.h"

namespace zev::report {

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  double width(const FontSpec& font, std::string_view utf8) override;
  double lineHeight(const FontSpec& font) override;

  // The Qt font for a layout font; the renderers use the same.
  static QFont makeFont(const FontSpec& font);

 private:
  const QFontMetricsF& metrics(const FontSpec& font);

  QImage device_;  // reference paint device
  std::map<std::string, std::unique_ptr<QFontMetricsF>> cache_;
};

}  // namespace zev::report
