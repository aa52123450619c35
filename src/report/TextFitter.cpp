#include "report/TextFitter.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::report {
namespace {

constexpr double kSlack = 0.01;  // mm
// No line holds more characters than this, whatever the font and width; a
// long text without blanks is then measured piece by piece, never whole.
constexpr size_t kMaxLineChars = 2000;

// The first n characters (at most) of s.
std::string_view headChars(std::string_view s, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < s.size(); ++i) nextUtf8(s, pos);
  return s.substr(0, pos);
}

}  // namespace

size_t TextFitter::fittingPrefix(std::string_view s, const FontSpec& font, double width) {
  // Character boundaries, then a binary search on them.
  std::vector<size_t> ends;
  for (size_t pos = 0; pos < s.size() && ends.size() < kMaxLineChars;) {
    nextUtf8(s, pos);
    ends.push_back(pos);
  }
  if (ends.empty()) return 0;
  size_t lo = 1, hi = ends.size();  // lo always allowed (at least one character)
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (m_.width(font, s.substr(0, ends[mid - 1])) <= width + kSlack) lo = mid;
    else hi = mid - 1;
  }
  return ends[lo - 1];
}

std::string TextFitter::fit(const std::string& text, const FontSpec& font, double width) {
  if (text.size() < kMaxLineChars && m_.width(font, text) <= width + kSlack) return text;
  size_t n = fittingPrefix(text, font, width);
  // Nothing at all fits: show nothing rather than a character over the edge.
  if (n > 0 && m_.width(font, std::string_view(text).substr(0, n)) > width + kSlack) return {};
  return text.substr(0, n);
}

void TextFitter::wrapParagraph(std::string_view para, const FontSpec& font, double width,
                               std::vector<std::string>& out) {
  std::string_view rest = trimRight(para);
  if (rest.empty()) {
    out.emplace_back();
    return;
  }
  std::string line;
  bool lineHasWord = false;
  size_t i = 0;
  while (i < rest.size()) {
    size_t spaceEnd = i;
    while (spaceEnd < rest.size() && rest[spaceEnd] == ' ') ++spaceEnd;
    size_t wordEnd = spaceEnd;
    while (wordEnd < rest.size() && rest[wordEnd] != ' ') ++wordEnd;
    std::string_view spaces = rest.substr(i, spaceEnd - i);
    std::string_view word = rest.substr(spaceEnd, wordEnd - spaceEnd);
    i = wordEnd;

    std::string candidate = line;
    candidate += spaces;
    candidate += word;
    if (candidate.size() < kMaxLineChars && m_.width(font, candidate) <= width + kSlack) {
      line = std::move(candidate);
      lineHasWord = true;
      continue;
    }
    if (lineHasWord) {
      out.push_back(std::string(trimRight(line)));
      line.clear();
      lineHasWord = false;
    } else {
      line += spaces;  // leading indentation of the paragraph
    }
    // The word on a line of its own; too long for one line: cut between characters.
    std::string w = line + std::string(word);
    std::string_view piece = w;
    for (;;) {
      std::string_view head = headChars(piece, kMaxLineChars);
      if (head.size() == piece.size() && m_.width(font, head) <= width + kSlack) break;
      size_t n = fittingPrefix(piece, font, width);
      out.emplace_back(piece.substr(0, n));
      piece.remove_prefix(n);
    }
    line = std::string(piece);
    lineHasWord = !trim(line).empty();
  }
  if (!line.empty() || out.empty()) out.push_back(std::string(trimRight(line)));
}

std::vector<std::string> TextFitter::wrap(const std::string& text, const FontSpec& font, double width) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    size_t nl = text.find('\n', pos);
    std::string_view para = std::string_view(text).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    wrapParagraph(para, font, width, out);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return out;
}

}  // namespace zev::report
