#include "report/BandLayouter.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "base/StringUtil.h"
#include "report/QrMatrix.h"
#include "report/ValueFormatter.h"

namespace zev::report {
namespace {

constexpr double kTol = 0.001;

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

struct Interval {
  double top, bottom;
};

}  // namespace

Status BandLayouter::layoutText(const LayoutItem& item, const ReportValue& value, Piece& piece) {
  std::string text;
  bool placeholders = false;
  bool mayCut = true;  // numbers and dates are never cut: a shortened amount would be wrong
  if (item.kind == ItemKind::Text) {
    text = item.value;
    if (text.find("{date}") != std::string::npos) replaceAll(text, "{date}", ValueFormatter::format(ReportValue::ofDate(options_.printDate), item.format));
    placeholders = text.find("{page") != std::string::npos;
  } else {
    text = ValueFormatter::format(value, item.format);
    mayCut = value.kind == ValueKind::Text || value.kind == ValueKind::Nil;
  }
  if (trim(text).empty()) {
    piece.collapsed = item.shrink;
    return Status::ok();
  }

  FontSpec font = item.font;
  std::vector<std::string> lines;
  if (item.wrap) {
    lines = fitter_.wrap(text, font, item.w);
  } else {
    std::replace(text.begin(), text.end(), '\n', ' ');
    // A long place name is set a little smaller rather than cut.
    if (item.fit && !placeholders) {
      const double smallest = item.font.size * 0.8;
      while (font.size - 0.25 >= smallest && measurer_.width(font, text) > item.w) font.size -= 0.25;
    }
    if (mayCut && !placeholders) text = fitter_.fit(text, font, item.w);
    lines.push_back(std::move(text));
  }
  const double lh = measurer_.lineHeight(item.font);
  double offset = 0;
  if (item.grow) {
    piece.growth = std::max(0.0, lines.size() * lh - item.h);
  } else {
    size_t maxLines = std::max<size_t>(1, static_cast<size_t>(std::floor((item.h + kTol) / lh)));
    if (lines.size() > maxLines) lines.resize(maxLines);
    double block = lines.size() * lh;
    if (item.valign == VAlign::Middle) offset = std::max(0.0, (item.h - block) / 2);
    else if (item.valign == VAlign::Bottom) offset = std::max(0.0, item.h - block);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    TextRun run;
    run.x = item.x;
    run.y = offset + static_cast<double>(i) * lh;
    run.w = item.w;
    run.h = lh;
    run.text = std::move(lines[i]);
    run.font = font;
    run.align = item.align;
    run.color = item.color;
    run.placeholders = placeholders;
    run.clip = placeholders && mayCut;
    piece.prims.push_back(std::move(run));
  }
  return Status::ok();
}

Status BandLayouter::layoutImage(const LayoutItem& item, const ReportValue& value, Piece& piece) {
  std::string file = item.kind == ItemKind::Image ? item.value : std::string(trim(ValueFormatter::format(value, "")));
  if (file.empty()) {
    piece.collapsed = item.shrink;
    return Status::ok();
  }
  auto image = images_.load(file);
  if (!image.isOk()) return Status(image.status().code(), layout_.errorPrefix(item.line) + image.status().message());
  Picture pic;
  pic.x = item.x;
  pic.w = item.w;
  pic.h = item.h;
  const QImage& img = **image;
  if (item.keepRatio && img.width() > 0 && img.height() > 0) {
    double scale = std::min(item.w / img.width(), item.h / img.height());
    pic.w = img.width() * scale;
    pic.h = img.height() * scale;
  }
  pic.image = *image;
  piece.prims.push_back(std::move(pic));
  return Status::ok();
}

Status BandLayouter::layoutQrCode(const LayoutItem& item, const ReportValue& value, Piece& piece) {
  const std::string text = ValueFormatter::format(value, "");
  if (trim(text).empty()) {
    piece.collapsed = item.shrink;
    return Status::ok();
  }
  auto code = QrMatrix::encode(text);
  if (!code.isOk()) return Status(code.status().code(), layout_.errorPrefix(item.line) + code.status().message());
  // The code with its quiet zone of 4 modules fills the square in the box;
  // each run of dark modules in a row is one filled box without frame.
  const int n = code->size();
  const double module = std::min(item.w, item.h) / (n + 8);
  const double left = item.x + 4 * module;
  const double top = 4 * module;
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n;) {
      if (!code->dark(row, col)) {
        ++col;
        continue;
      }
      int end = col;
      while (end < n && code->dark(row, end)) ++end;
      BoxShape b{left + col * module, top + row * module, (end - col) * module, module, 0, 0, true, 0x000000};
      piece.prims.push_back(b);
      col = end;
    }
  }
  return Status::ok();
}

Result<LaidBand> BandLayouter::layout(const BandValues& values) {
  const LayoutBand& band = *values.band;
  std::vector<Piece> pieces;
  pieces.reserve(band.items.size());
  for (size_t i = 0; i < band.items.size(); ++i) {
    const LayoutItem& it = band.items[i];
    Piece p;
    p.item = &it;
    if (it.kind == ItemKind::Line) {
      p.top = std::min(it.y, it.h);
      p.bottom = std::max(it.y, it.h);
    } else {
      p.top = it.y;
      p.bottom = it.y + it.h;
    }
    bool visible = values.visible.empty() || values.visible[i];
    const ReportValue& v = i < values.values.size() ? values.values[i] : ReportValue();
    if (!visible) {
      p.collapsed = it.shrink;
      p.blocks = !it.shrink && it.kind != ItemKind::Line && it.kind != ItemKind::Box;
      pieces.push_back(std::move(p));
      continue;
    }
    switch (it.kind) {
      case ItemKind::Text:
      case ItemKind::Field:
      case ItemKind::Sum:
      case ItemKind::Count:
        ZEV_RETURN_IF_ERROR(layoutText(it, v, p));
        p.blocks = !p.collapsed;
        break;
      case ItemKind::Image:
      case ItemKind::ImageField:
        ZEV_RETURN_IF_ERROR(layoutImage(it, v, p));
        p.blocks = !p.collapsed;
        break;
      case ItemKind::QrCode:
        ZEV_RETURN_IF_ERROR(layoutQrCode(it, v, p));
        p.blocks = !p.collapsed;
        break;
      case ItemKind::Line: {
        LineShape l{it.x, it.y - p.top, it.w, it.h - p.top, it.penWidth, it.color};
        p.prims.push_back(l);
        break;
      }
      case ItemKind::Box: {
        BoxShape b{it.x, 0, it.w, it.h, it.penWidth, it.color, it.hasFill, it.fill};
        p.prims.push_back(b);
        break;
      }
    }
    pieces.push_back(std::move(p));
  }

  // Room given away: the stretches covered by blank "shrink" items and by no
  // text or picture that stays.
  std::vector<Interval> removed;
  for (const Piece& c : pieces) {
    if (!c.collapsed || c.bottom - c.top <= kTol) continue;
    bool free = std::none_of(pieces.begin(), pieces.end(), [&](const Piece& o) {
      return o.blocks && o.top < c.bottom - kTol && o.bottom > c.top + kTol;
    });
    if (free) removed.push_back({c.top, c.bottom});
  }
  std::sort(removed.begin(), removed.end(), [](const Interval& a, const Interval& b) { return a.top < b.top; });
  std::vector<Interval> merged;
  for (const Interval& r : removed) {
    if (!merged.empty() && r.top <= merged.back().bottom + kTol) merged.back().bottom = std::max(merged.back().bottom, r.bottom);
    else merged.push_back(r);
  }
  auto upShift = [&](double y) {
    double s = 0;
    for (const Interval& r : merged)
      if (r.bottom <= y + kTol) s += r.bottom - r.top;
      else if (r.top < y) s += y - r.top;  // a point inside removed room moves to its top
    return s;
  };

  // Growth: everything below a growing item moves down by its growth (and by
  // what moved the growing item itself).
  std::vector<const Piece*> growing;
  for (const Piece& p : pieces)
    if (p.growth > kTol) growing.push_back(&p);
  std::sort(growing.begin(), growing.end(), [](const Piece* a, const Piece* b) { return a->top < b->top; });
  std::vector<double> growEnd(growing.size());  // shift below each growing item
  auto downShift = [&](double y, size_t upto) {
    double s = 0;
    for (size_t g = 0; g < upto; ++g)
      if (growing[g]->bottom <= y + kTol) s = std::max(s, growEnd[g]);
    return s;
  };
  for (size_t g = 0; g < growing.size(); ++g) growEnd[g] = downShift(growing[g]->top, g) + growing[g]->growth;
  auto shift = [&](double y) { return downShift(y, growing.size()) - upShift(y); };

  LaidBand out;
  out.height = std::max(0.0, band.height + shift(band.height));
  out.grown = out.height > band.height + kTol;
  for (Piece& p : pieces) {
    if (p.collapsed) continue;
    double dy = p.top + shift(p.top);
    for (PagePrimitive& prim : p.prims) {
      // Boxes and lines stretch with what moves between their top and bottom
      // (the modules of a QR code keep their place and size).
      auto* b = p.item->kind == ItemKind::Box ? std::get_if<BoxShape>(&prim) : nullptr;
      if (b) {
        double bottom = p.bottom + shift(p.bottom);
        b->y = dy;
        b->h = std::max(0.0, bottom - dy);
        continue;
      }
      if (auto* l = std::get_if<LineShape>(&prim)) {
        l->y1 = p.item->y + shift(p.item->y);
        l->y2 = p.item->h + shift(p.item->h);
        continue;
      }
      translatePrimitive(prim, 0, dy);
    }
    for (PagePrimitive& prim : p.prims) out.items.push_back(std::move(prim));
  }
  return out;
}

std::optional<std::pair<LaidBand, LaidBand>> BandLayouter::split(const LaidBand& band, double maxHeight) {
  double cut = maxHeight;
  for (bool moved = true; moved;) {
    moved = false;
    for (const PagePrimitive& p : band.items) {
      if (std::holds_alternative<LineShape>(p) || std::holds_alternative<BoxShape>(p)) continue;
      double top = primitiveTop(p), bottom = primitiveBottom(p);
      if (top < cut - kTol && bottom > cut + kTol) {
        cut = top;
        moved = true;
      }
    }
  }
  if (cut <= kTol) return std::nullopt;
  LaidBand first, rest;
  first.height = cut;
  rest.height = std::max(0.0, band.height - cut);
  rest.grown = true;
  for (const PagePrimitive& p : band.items) {
    double top = primitiveTop(p), bottom = primitiveBottom(p);
    if (bottom <= cut + kTol) {
      first.items.push_back(p);
    } else if (top >= cut - kTol) {
      PagePrimitive moved = p;
      translatePrimitive(moved, 0, -cut);
      rest.items.push_back(std::move(moved));
    } else if (auto* b = std::get_if<BoxShape>(&p)) {
      BoxShape upper = *b, lower = *b;
      upper.h = cut - b->y;
      lower.y = 0;
      lower.h = b->y + b->h - cut;
      first.items.push_back(upper);
      rest.items.push_back(lower);
    } else if (auto* l = std::get_if<LineShape>(&p)) {
      // A slanted or vertical line: cut where it crosses the cut.
      double t = (cut - l->y1) / (l->y2 - l->y1);
      double xc = l->x1 + t * (l->x2 - l->x1);
      LineShape a = *l, b2 = *l;
      if (l->y1 < l->y2) {
        a.x2 = xc;
        a.y2 = cut;
        b2.x1 = xc;
        b2.y1 = 0;
        b2.y2 = l->y2 - cut;
      } else {
        a.x1 = xc;
        a.y1 = cut;
        b2.x2 = xc;
        b2.y2 = 0;
        b2.y1 = l->y1 - cut;
      }
      first.items.push_back(a);
      rest.items.push_back(b2);
    }
  }
  return std::make_pair(std::move(first), std::move(rest));
}

}  // namespace zev::report
