#include "base/IniDocument.h"

#include "base/CodePage.h"

namespace zev {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t npos = std::string::npos;

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool isBlankLine(std::string_view bytes) { return trimBlanks(bytes).empty(); }

std::string unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

bool hasAny(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

// True when the bytes hold non-ASCII characters and all of them form valid
// UTF-8: a file saved as UTF-8 by a Linux editor. Windows text with umlauts
// practically never passes (an "ä" byte followed by a letter is no sequence).
bool looksLikeUtf8(std::string_view s) {
  bool multi = false;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || c == 0xC0 || c == 0xC1 || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    multi = true;
    i += extra + 1;
  }
  return multi;
}

}  // namespace

std::string foldIniName(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = nextUtf8(utf8, i);
    if (c >= 'A' && c <= 'Z') c += 0x20;
    else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 0x20;
    appendUtf8(out, c);
  }
  return out;
}

IniDocument::IniDocument(IniEncoding encoding, std::string newlineForNewFile)
    : encoding_(encoding), bom_(false), newline_(std::move(newlineForNewFile)) {}

IniDocument IniDocument::parse(std::string_view bytes, IniEncoding encoding, std::string newlineForNewFile) {
  IniDocument doc(encoding, std::move(newlineForNewFile));
  if (bytes.substr(0, kBom.size()) == kBom) {
    doc.bom_ = true;
    doc.encoding_ = IniEncoding::Utf8;
    bytes.remove_prefix(kBom.size());
  } else if (encoding == IniEncoding::Cp1252 && looksLikeUtf8(bytes)) {
    doc.encoding_ = IniEncoding::Utf8;
  }
  bool newlineSeen = false;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    Line line;
    if (end == npos) {
      line.bytes = std::string(bytes.substr(start));
      start = bytes.size();
    } else {
      size_t nl = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
      line.bytes = std::string(bytes.substr(start, end - start));
      line.newline = std::string(bytes.substr(end, nl));
      if (!newlineSeen) {
        doc.newline_ = line.newline;  // the file's own line end is used for added lines
        newlineSeen = true;
      }
      start = end + nl;
    }
    doc.classify(line);
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::string IniDocument::serialize() const {
  std::string out;
  if (bom_) out += kBom;
  for (const auto& l : lines_) {
    out += l.bytes;
    out += l.newline;
  }
  return out;
}

std::string IniDocument::toUtf8(std::string_view bytes) const {
  return encoding_ == IniEncoding::Utf8 ? std::string(bytes) : codePageToUtf8(bytes, CodePage::Cp1252);
}

Result<std::string> IniDocument::fromUtf8(std::string_view text) const {
  if (encoding_ == IniEncoding::Utf8) return std::string(text);
  std::string bytes = utf8ToCodePage(text, CodePage::Cp1252);
  if (codePageToUtf8(bytes, CodePage::Cp1252) != text)
    return Status::invalid("Der Text \"" + std::string(text) +
                           "\" enthält Zeichen, die in der Einstellungsdatei nicht gespeichert werden können.");
  return bytes;
}

void IniDocument::classify(Line& line) const {
  line.kind = Kind::Other;
  line.name.clear();
  std::string text = toUtf8(line.bytes);
  std::string_view t = trimBlanks(text);
  if (t.empty() || t.front() == ';' || t.front() == '#') return;
  if (t.front() == '[') {
    size_t close = t.find(']');
    line.kind = Kind::Section;
    line.name = foldIniName(trimBlanks(t.substr(1, close == std::string_view::npos ? npos : close - 1)));
    return;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return;
  std::string_view key = trimBlanks(t.substr(0, eq));
  if (key.empty()) return;
  line.kind = Kind::Key;
  line.name = foldIniName(key);
}

size_t IniDocument::findSection(const std::string& folded) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && lines_[i].name == folded) return i;
  return npos;
}

size_t IniDocument::sectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

size_t IniDocument::findKey(size_t header, const std::string& foldedKey) const {
  size_t end = sectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Key && lines_[i].name == foldedKey) return i;
  return npos;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
  size_t header = findSection(foldIniName(trimBlanks(section)));
  if (header == npos) return std::nullopt;
  size_t at = findKey(header, foldIniName(trimBlanks(key)));
  if (at == npos) return std::nullopt;
  std::string text = toUtf8(lines_[at].bytes);
  return unquote(trimBlanks(std::string_view(text).substr(text.find('=') + 1)));
}

bool IniDocument::hasSection(std::string_view section) const {
  return findSection(foldIniName(trimBlanks(section))) != npos;
}

std::vector<std::string> IniDocument::sections() const {
  std::vector<std::string> out, seen;
  for (const auto& l : lines_) {
    if (l.kind != Kind::Section) continue;
    bool dup = false;
    for (const auto& s : seen) dup = dup || s == l.name;
    if (dup) continue;
    seen.push_back(l.name);
    std::string text = toUtf8(l.bytes);
    std::string_view t = trimBlanks(text).substr(1);
    out.emplace_back(trimBlanks(t.substr(0, t.find(']'))));
  }
  return out;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
  std::vector<std::string> out, seen;
  size_t header = findSection(foldIniName(trimBlanks(section)));
  if (header == npos) return out;
  size_t end = sectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind != Kind::Key) continue;
    bool dup = false;
    for (const auto& s : seen) dup = dup || s == lines_[i].name;
    if (dup) continue;
    seen.push_back(lines_[i].name);
    std::string text = toUtf8(lines_[i].bytes);
    std::string_view t = trimBlanks(text);
    out.emplace_back(trimBlanks(t.substr(0, t.find('='))));
  }
  return out;
}

void IniDocument::insertLine(size_t at, std::string bytes) {
  Line line;
  line.bytes = std::move(bytes);
  line.newline = newline_;
  if (at == lines_.size() && !lines_.empty() && lines_.back().newline.empty()) {
    // The file ended without a line end: it keeps ending that way.
    lines_.back().newline = newline_;
    line.newline.clear();
  }
  classify(line);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

Status IniDocument::set(std::string_view section, std::string_view key, std::string_view value, bool* changed) {
  if (changed) *changed = false;
  section = trimBlanks(section);
  key = trimBlanks(key);
  if (section.empty() || hasAny(section, std::string_view("]\r\n\0", 4)))
    return Status::invalid("Ungültiger Abschnittsname \"" + std::string(section) + "\" für die Einstellungsdatei.");
  if (key.empty() || hasAny(key, std::string_view("=\r\n\0", 4)) || key.front() == '[' || key.front() == ';' ||
      key.front() == '#')
    return Status::invalid("Ungültiger Schlüssel \"" + std::string(key) + "\" für die Einstellungsdatei.");
  if (hasAny(value, std::string_view("\r\n\0", 3)))
    return Status::invalid("Der Wert für " + std::string(key) + " darf keinen Zeilenumbruch enthalten.");
  auto sectionBytes = fromUtf8(section);
  auto keyBytes = fromUtf8(key);
  auto valueBytes = fromUtf8(value);
  for (const auto* r : {&sectionBytes, &keyBytes, &valueBytes})
    if (!*r) return r->status();

  size_t header = findSection(foldIniName(section));
  if (header != npos) {
    size_t at = findKey(header, foldIniName(key));
    if (at != npos) {
      // Keep the key as written and the blanks after "=".
      const std::string& old = lines_[at].bytes;
      size_t eq = old.find('=');
      size_t valueStart = eq + 1;
      while (valueStart < old.size() && (old[valueStart] == ' ' || old[valueStart] == '\t')) ++valueStart;
      std::string updated = old.substr(0, valueStart) + *valueBytes;
      if (updated != old) {
        lines_[at].bytes = std::move(updated);
        if (changed) *changed = true;
      }
      return Status::ok();
    }
    // After the section's last non-blank line, so blank separator lines stay below it.
    size_t at2 = sectionEnd(header);
    while (at2 > header + 1 && isBlankLine(lines_[at2 - 1].bytes)) --at2;
    insertLine(at2, *keyBytes + "=" + *valueBytes);
    if (changed) *changed = true;
    return Status::ok();
  }
  if (!lines_.empty() && !isBlankLine(lines_.back().bytes)) insertLine(lines_.size(), "");
  insertLine(lines_.size(), "[" + *sectionBytes + "]");
  insertLine(lines_.size(), *keyBytes + "=" + *valueBytes);
  if (changed) *changed = true;
  return Status::ok();
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
  size_t header = findSection(foldIniName(trimBlanks(section)));
  if (header == npos) return false;
  const std::string folded = foldIniName(trimBlanks(key));
  bool removed = false;
  for (size_t at = findKey(header, folded); at != npos; at = findKey(header, folded)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    removed = true;
  }
  return removed;
}

bool IniDocument::removeSection(std::string_view section) {
  const std::string folded = foldIniName(trimBlanks(section));
  bool removed = false;
  for (size_t header = findSection(folded); header != npos; header = findSection(folded)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
    removed = true;
  }
  return removed;
}

}  // namespace zev
