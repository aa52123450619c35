#include "report/LayoutParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "report/ValueFormatter.h"

namespace zev::report {
namespace {

constexpr double kTolerance = 0.001;  // mm; layouts are typed with one or two decimals

struct Token {
  std::string key;
  std::string value;
  bool hasValue = false;
};

struct LineParts {
  std::vector<Token> tokens;
  bool hasTail = false;
  std::string tail;  // the text after ":"
};

std::string marked(std::string_view s) { return ">" + std::string(s) + "<"; }

std::string mmText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Splits one line into words, key=value pairs (values may be quoted with " or
// ', a doubled quote stands for itself) and the tail after the first ":" that
// is not inside a quoted value.
Result<LineParts> splitLine(std::string_view line) {
  LineParts parts;
  size_t i = 0, n = line.size();
  auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (i < n) {
    while (i < n && isSpace(line[i])) ++i;
    if (i >= n) break;
    if (line[i] == ':') {
      parts.hasTail = true;
      parts.tail = std::string(trim(line.substr(i + 1)));
      return parts;
    }
    Token t;
    while (i < n && !isSpace(line[i]) && line[i] != '=' && line[i] != ':') t.key += line[i++];
    if (i < n && line[i] == '=') {
      t.hasValue = true;
      ++i;
      if (i < n && (line[i] == '"' || line[i] == '\'')) {
        char q = line[i++];
        bool closed = false;
        while (i < n) {
          if (line[i] == q) {
            if (i + 1 < n && line[i + 1] == q) {
              t.value += q;
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          t.value += line[i++];
        }
        if (!closed) return Status::invalid("Anführungszeichen nicht geschlossen");
      } else {
        while (i < n && !isSpace(line[i]) && line[i] != ':') t.value += line[i++];
      }
    }
    if (t.key.empty()) return Status::invalid("Angabe ohne Namen vor >=<");
    parts.tokens.push_back(std::move(t));
  }
  return parts;
}

std::optional<double> parseNumber(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c == ',') c = '.';
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<uint32_t> parseColor(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(s.data() + 1, s.data() + 7, v, 16);
  if (ec != std::errc() || p != s.data() + 7) return std::nullopt;
  return v;
}

struct PaperSize {
  const char* name;
  double w, h;
};
constexpr PaperSize kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420},
                                 {"A6", 105, 148}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

class Parser {
 public:
  Parser(const std::string& fileName, const std::filesystem::path& dir) {
    layout_.fileName = fileName;
    layout_.directory = dir;
  }

  Result<Layout> run(std::string_view text) {
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++line_;
      Status s = parseLine(line);
      if (!s.isOk()) return Status(s.code(), layout_.errorPrefix(line_) + s.message());
      if (end == text.size()) break;
      pos = end + 1;
    }
    Status s = finish();
    if (!s.isOk()) return Status(s.code(), layout_.errorPrefix(errorLine_) + s.message());
    return std::move(layout_);
  }

 private:
  Status parseLine(std::string_view raw) {
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') return Status::ok();
    auto parts = splitLine(line);
    if (!parts.isOk()) return parts.status();
    if (parts->tokens.empty()) return Status::invalid("Anweisung fehlt vor >:<");
    std::string word = toLowerAscii(parts->tokens.front().key);
    if (parts->tokens.front().hasValue) return Status::invalid("Unbekannte Anweisung " + marked(parts->tokens.front().key));
    if (word == "report") return parseReport(*parts);
    if (word == "page") return parsePage(*parts);
    if (word == "labels") return parseLabels(*parts);
    if (word == "font") return parseFont(*parts);
    if (word == "group") return parseGroup(*parts);
    if (word == "band") return parseBand(*parts);
    if (word == "relation") return parseRelation(*parts);
    static const std::pair<const char*, ItemKind> kItems[] = {
        {"text", ItemKind::Text},   {"field", ItemKind::Field}, {"sum", ItemKind::Sum},
        {"count", ItemKind::Count}, {"line", ItemKind::Line},   {"box", ItemKind::Box},
        {"image", ItemKind::Image}, {"imagefield", ItemKind::ImageField}, {"qrcode", ItemKind::QrCode}};
    for (auto& [name, kind] : kItems)
      if (word == name) return parseItem(kind, word, *parts);
    return Status::invalid("Unbekannte Anweisung " + marked(parts->tokens.front().key));
  }

  // --- helpers for attributes ---

  static Status unknown(const Token& t, std::string_view what) {
    return Status::invalid("Unbekannte Angabe " + marked(t.key) + " bei " + marked(what));
  }
  static Result<double> number(const Token& t) {
    auto v = parseNumber(t.value);
    if (!v) return Status::invalid("Zahl erwartet bei " + marked(t.key) + " statt " + marked(t.value));
    return *v;
  }
  static Result<double> positive(const Token& t) {
    auto v = number(t);
    if (!v.isOk()) return v;
    if (*v <= 0) return Status::invalid("Wert bei " + marked(t.key) + " muss größer als 0 sein");
    return v;
  }
  static Result<double> notNegative(const Token& t) {
    auto v = number(t);
    if (!v.isOk()) return v;
    if (*v < 0) return Status::invalid("Wert bei " + marked(t.key) + " darf nicht negativ sein");
    return v;
  }
  static Result<int> count(const Token& t, int lo, int hi) {
    auto v = parseNumber(t.value);
    if (!v || *v != std::floor(*v) || *v < lo || *v > hi)
      return Status::invalid("Ganze Zahl von " + std::to_string(lo) + " bis " + std::to_string(hi) + " erwartet bei " +
                             marked(t.key) + " statt " + marked(t.value));
    return static_cast<int>(*v);
  }
  static Status noValue(const Token& t) {
    if (t.hasValue) return Status::invalid("Angabe " + marked(t.key) + " hat keinen Wert");
    return Status::ok();
  }
  static Status needValue(const Token& t) {
    if (!t.hasValue) return Status::invalid("Angabe " + marked(t.key) + " braucht einen Wert (" + t.key + "=...)");
    return Status::ok();
  }
  static Status noTail(const LineParts& p, std::string_view what) {
    if (p.hasTail) return Status::invalid("Nach " + marked(what) + " ist kein >:< erlaubt");
    return Status::ok();
  }

  // Applies a font attribute; answers false when t is not one.
  Result<bool> fontAttribute(const Token& t, FontSpec& f) {
    std::string k = toLowerAscii(t.key);
    if (k == "font") {
      ZEV_RETURN_IF_ERROR(needValue(t));
      auto it = layout_.fonts.find(t.value);
      if (it == layout_.fonts.end()) return Status::invalid("Unbekannte Schrift " + marked(t.value));
      f = it->second;
    } else if (k == "family") {
      ZEV_RETURN_IF_ERROR(needValue(t));
      if (trim(t.value).empty()) return Status::invalid("Schriftart fehlt bei " + marked(t.key));
      f.family = t.value;
    } else if (k == "size") {
      auto v = number(t);
      if (!v.isOk()) return v.status();
      if (*v < 2 || *v > 200) return Status::invalid("Schriftgröße von 2 bis 200 Punkt erwartet statt " + marked(t.value));
      f.size = *v;
    } else if (k == "bold") {
      ZEV_RETURN_IF_ERROR(noValue(t));
      f.bold = true;
    } else if (k == "italic") {
      ZEV_RETURN_IF_ERROR(noValue(t));
      f.italic = true;
    } else if (k == "underline") {
      ZEV_RETURN_IF_ERROR(noValue(t));
      f.underline = true;
    } else if (k == "regular") {
      ZEV_RETURN_IF_ERROR(noValue(t));
      f.bold = f.italic = f.underline = false;
    } else {
      return false;
    }
    return true;
  }

  // --- directives ---

  Status parseReport(const LineParts& p) {
    ZEV_RETURN_IF_ERROR(noTail(p, "report"));
    for (size_t i = 1; i < p.tokens.size(); ++i) {
      const Token& t = p.tokens[i];
      if (toLowerAscii(t.key) == "title") {
        ZEV_RETURN_IF_ERROR(needValue(t));
        layout_.title = t.value;
      } else {
        return unknown(t, "report");
      }
    }
    return Status::ok();
  }

  Status parsePage(const LineParts& p) {
    ZEV_RETURN_IF_ERROR(noTail(p, "page"));
    PageSetup& pg = layout_.page;
    double w = pg.landscape ? pg.height : pg.width, h = pg.landscape ? pg.width : pg.height;
    bool landscape = pg.landscape;
    for (size_t i = 1; i < p.tokens.size(); ++i) {
      const Token& t = p.tokens[i];
      std::string k = toLowerAscii(t.key);
      if (k == "size") {
        ZEV_RETURN_IF_ERROR(needValue(t));
        bool found = false;
        for (const auto& paper : kPapers)
          if (equalsIgnoreCase(t.value, paper.name)) {
            pg.sizeName = paper.name;
            w = paper.w;
            h = paper.h;
            found = true;
          }
        if (!found) {
          size_t x = toLowerAscii(t.value).find('x');
          auto a = x == std::string::npos ? std::nullopt : parseNumber(t.value.substr(0, x));
          auto b = x == std::string::npos ? std::nullopt : parseNumber(t.value.substr(x + 1));
          if (!a || !b || *a < 20 || *b < 20 || *a > 2000 || *b > 2000)
            return Status::invalid("Unbekanntes Papierformat " + marked(t.value) +
                                   " (A4, A5, A3, A6, Letter, Legal oder BreitexHöhe in mm)");
          pg.sizeName.clear();
          w = *a;
          h = *b;
        }
      } else if (k == "portrait" || k == "landscape") {
        ZEV_RETURN_IF_ERROR(noValue(t));
        landscape = k == "landscape";
      } else if (k == "orientation") {
        ZEV_RETURN_IF_ERROR(needValue(t));
        std::string v = toLowerAscii(t.value);
        if (v != "portrait" && v != "landscape")
          return Status::invalid("Ausrichtung >portrait< oder >landscape< erwartet statt " + marked(t.value));
        landscape = v == "landscape";
      } else if (k == "margins") {
        ZEV_RETURN_IF_ERROR(needValue(t));
        auto parts = split(t.value, t.value.find(';') != std::string::npos ? ';' : '/');
        if (parts.size() == 1) parts = split(t.value, ' ');
        // "15,12,15,12" uses the comma as separator; decimals then need a point.
        if (parts.size() == 1) parts = split(t.value, ',');
        if (parts.size() != 4) return Status::invalid("Vier Ränder (links, oben, rechts, unten) erwartet bei >margins<");
        double m[4];
        for (int j = 0; j < 4; ++j) {
          auto v = parseNumber(trim(parts[j]));
          if (!v || *v < 0) return Status::invalid("Rand erwartet statt " + marked(parts[j]));
          m[j] = *v;
        }
        pg.left = m[0];
        pg.top = m[1];
        pg.right = m[2];
        pg.bottom = m[3];
      } else if (k == "left" || k == "top" || k == "right" || k == "bottom") {
        auto v = notNegative(t);
        if (!v.isOk()) return v.status();
        (k == "left" ? pg.left : k == "top" ? pg.top : k == "right" ? pg.right : pg.bottom) = *v;
      } else {
        return unknown(t, "page");
      }
    }
    pg.landscape = landscape;
    pg.width = landscape ? std::max(w, h) : std::min(w, h);
    pg.height = landscape ? std::min(w, h) : std::max(w, h);
    if (pg.bodyWidth() < 10 || pg.bodyHeight() < 10)
      return Status::invalid("Die Ränder lassen auf der Seite keinen Druckbereich übrig");
    return Status::ok();
  }

  Status parseLabels(const LineParts& p) {
    ZEV_RETURN_IF_ERROR(noTail(p, "labels"));
    LabelSheet s;
    bool hpitch = false, vpitch = false;
    for (size_t i = 1; i < p.tokens.size(); ++i) {
      const Token& t = p.tokens[i];
      std::string k = toLowerAscii(t.key);
      if (k == "columns" || k == "rows") {
        auto v = count(t, 1, 50);
        if (!v.isOk()) return v.status();
        (k == "columns" ? s.columns : s.rows) = *v;
      } else if (k == "width" || k == "height") {
        auto v = positive(t);
        if (!v.isOk()) return v.status();
        (k == "width" ? s.width : s.height) = *v;
      } else if (k == "hpitch" || k == "vpitch") {
        auto v = positive(t);
        if (!v.isOk()) return v.status();
        (k == "hpitch" ? s.hpitch : s.vpitch) = *v;
        (k == "hpitch" ? hpitch : vpitch) = true;
      } else if (k == "left" || k == "top") {
        auto v = notNegative(t);
        if (!v.isOk()) return v.status();
        (k == "left" ? s.left : s.top) = *v;
      } else if (k == "order") {
        ZEV_RETURN_IF_ERROR(needValue(t));
        std::string v = toLowerAscii(t.value);
        if (v != "across" && v != "down")
          return Status::invalid("Reihenfolge >across< oder >down< erwartet statt " + marked(t.value));
        s.across = v == "across";
      } else if (k == "skip") {
        auto v = count(t, 0, 10000);
        if (!v.isOk()) return v.status();
        s.skip = *v;
      } else {
        return unknown(t, "labels");
      }
    }
    if (s.width <= 0 || s.height <= 0) return Status::invalid("Etikettenbreite und -höhe fehlen (width=, height=)");
    if (!hpitch) s.hpitch = s.width;
    if (!vpitch) s.vpitch = s.height;
    if (s.hpitch < s.width - kTolerance || s.vpitch < s.height - kTolerance)
      return Status::invalid("Der Etikettenabstand ist kleiner als das Etikett");
    layout_.labels = s;
    labelsLine_ = line_;
    return Status::ok();
  }

  Status parseFont(const LineParts& p) {
    ZEV_RETURN_IF_ERROR(noTail(p, "font"));
    if (p.tokens.size() < 2 || p.tokens[1].hasValue)
      return Status::invalid("Name der Schrift fehlt (font <Name> family=... size=...)");
    std::string name = p.tokens[1].key;
    FontSpec f = layout_.defaultFont;
    for (size_t i = 2; i < p.tokens.size(); ++i) {
      auto r = fontAttribute(p.tokens[i], f);
      if (!r.isOk()) return r.status();
      if (!*r) return unknown(p.tokens[i], "font");
    }
    if (equalsIgnoreCase(name, "standard")) layout_.defaultFont = f;
    layout_.fonts[name] = f;
    return Status::ok();
  }

  Status parseGroup(const LineParts& p) {
    if (p.tokens.size() < 2 || p.tokens[1].hasValue) return Status::invalid("Name der Gruppe fehlt (group <Name> : Ausdruck)");
    LayoutGroup g;
    g.name = p.tokens[1].key;
    g.line = line_;
    for (const auto& other : layout_.groups)
      if (equalsIgnoreCase(other.name, g.name)) return Status::invalid("Gruppe " + marked(g.name) + " ist doppelt definiert");
    if (!layout_.bands.empty()) return Status::invalid("Gruppen werden vor dem ersten Band definiert");
    for (size_t i = 2; i < p.tokens.size(); ++i) {
      const Token& t = p.tokens[i];
      std::string k = toLowerAscii(t.key);
      ZEV_RETURN_IF_ERROR(noValue(t));
      if (k == "newpage") g.newPage = true;
      else if (k == "repeat") g.repeat = true;
      else if (k == "resetpage") g.resetPage = true;
      else return unknown(t, "group");
    }
    if (!p.hasTail || p.tail.empty()) return Status::invalid("Gruppenausdruck nach >:< fehlt");
    g.expression = p.tail;
    layout_.groups.push_back(std::move(g));
    return Status::ok();
  }

  Status parseRelation(const LineParts& p) {
    if (p.tokens.size() < 2 || p.tokens[1].hasValue)
      return Status::invalid("Alias der Verknüpfung fehlt (relation <Alias> table=... order=... : Schlüssel)");
    LayoutRelation r;
    r.alias = toUpperAscii(p.tokens[1].key);
    r.line = line_;
    for (const auto& other : layout_.relations)
      if (other.alias == r.alias) return Status::invalid("Verknüpfung " + marked(r.alias) + " ist doppelt definiert");
    for (size_t i = 2; i < p.tokens.size(); ++i) {
      const Token& t = p.tokens[i];
      std::string k = toLowerAscii(t.key);
      ZEV_RETURN_IF_ERROR(needValue(t));
      if (k == "table") r.table = std::string(trim(t.value));
      else if (k == "order") r.order = toUpperAscii(trim(t.value));
      else return unknown(t, "relation");
    }
    if (r.table.empty()) return Status::invalid("Tabelle der Verknüpfung fehlt (table=...)");
    if (r.order.empty()) return Status::invalid("Index der Verknüpfung fehlt (order=...)");
    if (!p.hasTail || p.tail.empty()) return Status::invalid("Schlüsselausdruck nach >:< fehlt");
    r.keyExpression = p.tail;
    layout_.relations.push_back(std::move(r));
    return Status::ok();
  }

  Status parseBand(const LineParts& p) {
    ZEV_RETURN_IF_ERROR(noTail(p, "band"));
    if (p.tokens.size() < 2 || p.tokens[1].hasValue) return Status::invalid("Bandart fehlt (band detail height=...)");
    static const std::pair<const char*, BandKind> kKinds[] = {
        {"title", BandKind::Title},           {"pageheader", BandKind::PageHeader},
        {"groupheader", BandKind::GroupHeader}, {"detail", BandKind::Detail},
        {"groupfooter", BandKind::GroupFooter}, {"summary", BandKind::Summary},
        {"pagefooter", BandKind::PageFooter}};
    LayoutBand b;
    b.line = line_;
    bool found = false;
    for (auto& [name, kind] : kKinds)
      if (equalsIgnoreCase(p.tokens[1].key, name)) {
        b.kind = kind;
        found = true;
      }
    if (!found)
      return Status::invalid("Unbekannte Bandart " + marked(p.tokens[1].key) +
                             " (title, pageheader, groupheader, detail, groupfooter, summary, pagefooter)");
    size_t i = 2;
    if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
      if (p.tokens.size() < 3 || p.tokens[2].hasValue) return Status::invalid("Gruppenname fehlt nach " + marked(p.tokens[1].key));
      b.group = p.tokens[2].key;
      for (size_t g = 0; g < layout_.groups.size(); ++g)
        if (equalsIgnoreCase(layout_.groups[g].name, b.group)) b.level = static_cast<int>(g) + 1;
      if (b.level == 0) return Status::invalid("Gruppe " + marked(b.group) + " ist nicht definiert");
      i = 3;
    }
    bool height = false;
    for (; i < p.tokens.size(); ++i) {
      const Token& t = p.tokens[i];
      std::string k = toLowerAscii(t.key);
      if (k == "height") {
        auto v = notNegative(t);
        if (!v.isOk()) return v.status();
        b.height = *v;
        height = true;
      } else if (k == "keep") {
        ZEV_RETURN_IF_ERROR(noValue(t));
        b.keep = true;
      } else if (k == "newpage") {
        ZEV_RETURN_IF_ERROR(noValue(t));
        b.newPage = true;
      } else if (k == "notfirst") {
        ZEV_RETURN_IF_ERROR(noValue(t));
        if (b.kind != BandKind::PageHeader && b.kind != BandKind::PageFooter)
          return Status::invalid(">notfirst< gilt nur für Seitenkopf und Seitenfuß");
        b.notFirst = true;
      } else if (k == "if") {
        ZEV_RETURN_IF_ERROR(needValue(t));
        b.condition = t.value;
      } else {
        return unknown(t, "band");
      }
    }
    if (!height) return Status::invalid("Bandhöhe fehlt (height=...)");
    layout_.bands.push_back(std::move(b));
    return Status::ok();
  }

  Status parseItem(ItemKind kind, const std::string& word, const LineParts& p) {
    if (layout_.bands.empty()) return Status::invalid("Element " + marked(word) + " steht vor dem ersten Band");
    LayoutBand& band = layout_.bands.back();
    LayoutItem it;
    it.kind = kind;
    it.line = line_;
    it.font = layout_.defaultFont;
    double pos[4];
    if (p.tokens.size() < 5) return Status::invalid(kind == ItemKind::Line ? "Vier Zahlen (x1 y1 x2 y2) erwartet"
                                                                           : "Vier Zahlen (x y Breite Höhe) erwartet");
    for (int j = 0; j < 4; ++j) {
      const Token& t = p.tokens[1 + j];
      auto v = t.hasValue ? std::nullopt : parseNumber(t.key);
      if (!v) return Status::invalid("Zahl erwartet statt " + marked(t.key));
      pos[j] = *v;
    }
    it.x = pos[0];
    it.y = pos[1];
    it.w = pos[2];
    it.h = pos[3];
    if (kind == ItemKind::Line) {
      if (std::min({it.x, it.y, it.w, it.h}) < 0) return Status::invalid("Linie mit negativer Koordinate");
    } else {
      if (it.x < 0 || it.y < 0) return Status::invalid("Position darf nicht negativ sein");
      if (it.w <= 0 || it.h <= 0) return Status::invalid("Breite und Höhe müssen größer als 0 sein");
    }

    const bool text = it.isTextLike();
    bool csvGiven = false;
    const bool graphic = kind == ItemKind::Line || kind == ItemKind::Box;
    const bool image = kind == ItemKind::Image || kind == ItemKind::ImageField;
    for (size_t i = 5; i < p.tokens.size(); ++i) {
      const Token& t = p.tokens[i];
      std::string k = toLowerAscii(t.key);
      if (text) {
        auto r = fontAttribute(t, it.font);
        if (!r.isOk()) return r.status();
        if (*r) continue;
      }
      if (k == "if") {
        ZEV_RETURN_IF_ERROR(needValue(t));
        it.condition = t.value;
      } else if (k == "color" && (text || graphic)) {
        auto c = parseColor(t.value);
        if (!c) return Status::invalid("Farbe als #rrggbb erwartet statt " + marked(t.value));
        it.color = *c;
      } else if (k == "fill" && kind == ItemKind::Box) {
        auto c = parseColor(t.value);
        if (!c) return Status::invalid("Farbe als #rrggbb erwartet statt " + marked(t.value));
        it.hasFill = true;
        it.fill = *c;
      } else if (k == "width" && graphic) {
        auto v = notNegative(t);
        if (!v.isOk()) return v.status();
        it.penWidth = *v;
      } else if (k == "align" && text) {
        std::string v = toLowerAscii(t.value);
        if (v == "left") it.align = Align::Left;
        else if (v == "right") it.align = Align::Right;
        else if (v == "centre" || v == "center") it.align = Align::Centre;
        else return Status::invalid("Ausrichtung >left<, >right< oder >centre< erwartet statt " + marked(t.value));
      } else if (k == "valign" && text) {
        std::string v = toLowerAscii(t.value);
        if (v == "top") it.valign = VAlign::Top;
        else if (v == "middle") it.valign = VAlign::Middle;
        else if (v == "bottom") it.valign = VAlign::Bottom;
        else return Status::invalid("Ausrichtung >top<, >middle< oder >bottom< erwartet statt " + marked(t.value));
      } else if (k == "format" && text) {
        ZEV_RETURN_IF_ERROR(needValue(t));
        if (!ValueFormatter::isValidFormat(t.value)) return Status::invalid("Unbekanntes Format " + marked(t.value));
        it.format = t.value;
      } else if ((k == "wrap" || k == "grow" || k == "shrink" || k == "fit") && text) {
        ZEV_RETURN_IF_ERROR(noValue(t));
        (k == "wrap" ? it.wrap : k == "grow" ? it.grow : k == "fit" ? it.fit : it.shrink) = true;
      } else if ((k == "keepratio" || k == "stretch") && image) {
        ZEV_RETURN_IF_ERROR(noValue(t));
        it.keepRatio = k == "keepratio";
      } else if (k == "over" && (kind == ItemKind::Sum || kind == ItemKind::Count)) {
        ZEV_RETURN_IF_ERROR(needValue(t));
        std::string v = toLowerAscii(t.value);
        if (v == "report") it.scope = SumScope::Report;
        else if (v == "page") it.scope = SumScope::Page;
        else {
          it.scope = SumScope::Group;
          it.scopeGroup = t.value;
        }
      } else if (k == "name" && text) {
        ZEV_RETURN_IF_ERROR(needValue(t));
        it.csvName = t.value;
      } else if (k == "csv" && text) {
        std::string v = toLowerAscii(t.value);
        if (v != "yes" && v != "no") return Status::invalid(">csv=yes< oder >csv=no< erwartet");
        it.csv = v == "yes";
        csvGiven = true;
      } else {
        return unknown(t, word);
      }
    }
    if (it.grow) it.wrap = true;
    if (kind == ItemKind::Count) {
      it.value = p.tail;  // optional condition
    } else if (kind == ItemKind::Line || kind == ItemKind::Box) {
      ZEV_RETURN_IF_ERROR(noTail(p, word));
    } else {
      if (!p.hasTail || (p.tail.empty() && kind != ItemKind::Text))
        return Status::invalid(kind == ItemKind::Text ? "Text nach >:< fehlt"
                               : kind == ItemKind::Image ? "Bilddatei nach >:< fehlt"
                                                         : "Ausdruck nach >:< fehlt");
      it.value = p.tail;
    }
    it.csvGiven = csvGiven;
    if (kind == ItemKind::Text && !csvGiven) it.csv = false;  // captions are no data
    band.items.push_back(std::move(it));
    return Status::ok();
  }

  // --- checks over the whole layout ---

  Status fail(int line, std::string msg) {
    errorLine_ = line;
    return Status::invalid(std::move(msg));
  }

  Status finish() {
    if (layout_.bands.empty()) return fail(0, "Das Layout enthält kein Band");
    const bool labels = layout_.labels.has_value();
    const PageSetup& pg = layout_.page;
    double bandWidth = pg.bodyWidth(), bandMax = pg.bodyHeight();
    if (labels) {
      const LabelSheet& s = *layout_.labels;
      if (s.left + (s.columns - 1) * s.hpitch + s.width > pg.width + kTolerance ||
          s.top + (s.rows - 1) * s.vpitch + s.height > pg.height + kTolerance)
        return fail(labelsLine_, "Die Etiketten passen nicht auf das Blatt (" + mmText(pg.width) + " x " +
                                     mmText(pg.height) + " mm)");
      if (!layout_.groups.empty()) return fail(layout_.groups.front().line, "Etikettenlayouts kennen keine Gruppen");
      bandWidth = s.width;
      bandMax = s.height;
    }
    double pageBands = 0;
    for (BandKind k : {BandKind::PageHeader, BandKind::PageFooter}) {
      double h = 0;
      for (const LayoutBand* b : layout_.bandsOf(k)) h += b->height;
      pageBands += h;
    }
    if (!labels && pageBands > bandMax - 1) {
      const LayoutBand* b = layout_.bandsOf(BandKind::PageFooter).empty() ? layout_.bandsOf(BandKind::PageHeader).back()
                                                                          : layout_.bandsOf(BandKind::PageFooter).back();
      return fail(b->line, "Seitenkopf und Seitenfuß lassen auf der Seite keinen Platz für den Inhalt");
    }
    for (auto& band : layout_.bands) {
      if (labels && band.kind != BandKind::Detail)
        return fail(band.line, "Etikettenlayouts kennen nur Detailbänder");
      if (band.height > bandMax + kTolerance)
        return fail(band.line, std::string(labels ? "Band ist höher als das Etikett (" : "Band ist höher als der Druckbereich der Seite (") +
                                   mmText(bandMax) + " mm)");
      if (!labels && band.kind != BandKind::PageHeader && band.kind != BandKind::PageFooter &&
          band.height + pageBands > bandMax + kTolerance)
        return fail(band.line, "Band passt mit Seitenkopf und Seitenfuß nicht auf die Seite");
      for (auto& it : band.items) {
        Status s = checkItem(band, it, bandWidth);
        if (!s.isOk()) return fail(it.line, s.message());
      }
    }
    return Status::ok();
  }

  Status checkItem(const LayoutBand& band, LayoutItem& it, double bandWidth) {
    double right = it.kind == ItemKind::Line ? std::max(it.x, it.w) : it.x + it.w;
    double bottom = it.kind == ItemKind::Line ? std::max(it.y, it.h) : it.y + it.h;
    if (right > bandWidth + kTolerance)
      return Status::invalid("Element ragt rechts über den Druckbereich (" + mmText(bandWidth) + " mm)");
    if (bottom > band.height + kTolerance)
      return Status::invalid("Element ragt unten aus dem Band (Bandhöhe " + mmText(band.height) + " mm)");
    const bool pageBand = band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter;
    if (pageBand && (it.grow || it.shrink))
      return Status::invalid("Im Seitenkopf und Seitenfuß wachsen und schrumpfen Elemente nicht");
    if (it.kind != ItemKind::Sum && it.kind != ItemKind::Count) return Status::ok();

    switch (it.scope) {
      case SumScope::Default:
        if (pageBand) it.scopeLevel = -1;
        else if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) it.scopeLevel = band.level;
        else it.scopeLevel = 0;
        return Status::ok();
      case SumScope::Report: it.scopeLevel = 0; return Status::ok();
      case SumScope::Page:
        if (!pageBand) return Status::invalid("Summe über die Seite ist nur im Seitenkopf und Seitenfuß möglich");
        it.scopeLevel = -1;
        return Status::ok();
      case SumScope::Group: break;
    }
    int level = 0;
    for (size_t g = 0; g < layout_.groups.size(); ++g)
      if (equalsIgnoreCase(layout_.groups[g].name, it.scopeGroup)) level = static_cast<int>(g) + 1;
    if (level == 0) return Status::invalid("Gruppe " + marked(it.scopeGroup) + " ist nicht definiert");
    bool allowed = band.kind == BandKind::Detail ||
                   ((band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) && band.level >= level);
    if (!allowed) return Status::invalid("Summe über " + marked(it.scopeGroup) + " ist in diesem Band nicht möglich");
    it.scopeLevel = level;
    return Status::ok();
  }

  Layout layout_;
  int line_ = 0;
  int errorLine_ = 0;
  int labelsLine_ = 0;
};

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || (len > 1 && c < 0xC2) || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

Result<Layout> LayoutParser::parse(std::string_view text, const std::string& fileName,
                                   const std::filesystem::path& directory) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!isValidUtf8(text)) {
    std::string converted = codePageToUtf8(text, CodePage::Cp1252);
    return Parser(fileName, directory).run(converted);
  }
  return Parser(fileName, directory).run(text);
}

Result<Layout> LayoutParser::parseFile(Platform& platform, const std::filesystem::path& path) {
  std::filesystem::path real = platform.resolveCase(path);
  auto bytes = readFileBytes(platform, real, 4u << 20);
  std::string name = path.filename().string();
  if (!bytes.isOk()) {
    if (bytes.status().code() == StatusCode::NotFound)
      return Status::notFound("Reportdatei >" + name + "< fehlt.");
    return Status(bytes.status().code(), "Reportdatei >" + name + "< kann nicht gelesen werden: " + bytes.status().message());
  }
  return parse(*bytes, name, real.parent_path());
}

}  // namespace zev::report
