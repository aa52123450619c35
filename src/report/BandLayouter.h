// Lays out one band instance: formats its values, wraps and cuts texts, lets
// "grow" items push what lies below them down and "shrink" items give their
// room away, and answers the band's height with its primitives (relative to
// the band's top left corner).
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "report/ImageLoader.h"
#include "report/Layout.h"
#include "report/ReportDocument.h"
#include "report/ReportFlow.h"
#include "report/ReportRunOptions.h"
#include "report/TextFitter.h"
#include "report/TextMeasurer.h"

namespace zev::report {

struct LaidBand {
  double height = 0;
  std::vector<PagePrimitive> items;
  bool grown = false;  // taller than the band's own height
};

class BandLayouter {
 public:
  BandLayouter(const Layout& layout, TextMeasurer& measurer, ImageLoader& images, const ReportRunOptions& options)
      : layout_(layout), measurer_(measurer), fitter_(measurer), images_(images), options_(options) {}

  Result<LaidBand> layout(const BandValues& values);

  // Splits a band so that the first part is at most maxHeight tall, between
  // lines of text; lines and boxes crossing the cut are cut in two. nullopt
  // when not even the first line fits.
  static std::optional<std::pair<LaidBand, LaidBand>> split(const LaidBand& band, double maxHeight);

  TextFitter& fitter() { return fitter_; }

 private:
  struct Piece {
    const LayoutItem* item = nullptr;
    double top = 0, bottom = 0;  // the item's own extent in the band
    double growth = 0;           // extra height for more lines
    bool collapsed = false;      // blank "shrink" item: its room goes
    bool blocks = false;         // keeps its room from collapsing (texts, pictures)
    std::vector<PagePrimitive> prims;  // relative to the item's top
  };

  Status layoutText(const LayoutItem& item, const ReportValue& value, Piece& piece);
  Status layoutImage(const LayoutItem& item, const ReportValue& value, Piece& piece);
  Status layoutQrCode(const LayoutItem& item, const ReportValue& value, Piece& piece);

  const Layout& layout_;
  TextMeasurer& measurer_;
  TextFitter fitter_;
  ImageLoader& images_;
  const ReportRunOptions& options_;
};

}  // namespace zev::report
