#include "framework/MaskPicture.h"

#include "base/StringUtil.h"
#include "framework/Utf32.h"

namespace zev::fw {
namespace {

bool isTemplatePlace(char32_t t) {
  return t == U'9' || t == U'X' || t == U'x' || t == U'!' || t == U'A' || t == U'a' || t == U'N' || t == U'n' ||
         t == U'L' || t == U'l';
}

}  // namespace

char32_t MaskPicture::upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  // Latin-1 small letters (ä, ö, ü, é, ...) except ß, ÷ and ÿ.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

bool MaskPicture::isLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

MaskPicture MaskPicture::parse(std::string_view picture, std::string* note) {
  MaskPicture p;
  std::string_view pic = picture;
  if (equalsIgnoreCase(trim(pic), "URL") || equalsIgnoreCase(trim(pic), "EMAIL")) {
    p.link_ = true;
    return p;
  }
  if (trim(pic) == "U" || trim(pic) == "u") {
    p.unformatted_ = true;
    return p;
  }
  if (!pic.empty() && pic.front() == '@') {
    size_t end = pic.find(' ');
    std::string_view functions = pic.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    bool unsupported = false;
    for (char f : functions) {
      char u = static_cast<char>(toUpperAscii(std::string_view(&f, 1))[0]);
      if (u == 'E') p.european_ = true;
      else if (u == 'D') p.date_ = true;
      else if (u == '!') p.upper_ = true;
      else unsupported = true;  // B C K R S X Z ( ) and digits: not supported
    }
    if (unsupported && note)
      *note = "Hinweis für den Entwickler: -> Die Picture-Funktionen \"BCKRSXZ()\" werden von QD_MASKED() nicht unterstützt";
    pic = end == std::string_view::npos ? std::string_view() : pic.substr(end + 1);
  }
  size_t hash = pic.find('#');
  p.templ_ = toU32(pic.substr(0, hash));
  if (hash != std::string_view::npos) p.allowed_ = toU32(pic.substr(hash + 1));
  if (p.date_) {
    p.templ_ = U"99.99.9999";
    p.allowed_ = U"0123456789. ";
  }
  return p;
}

bool MaskPicture::hasLiterals() const {
  for (char32_t t : templ_)
    if (!isTemplatePlace(t)) return true;
  return false;
}

bool MaskPicture::isPlace(size_t pos) const { return pos >= templ_.size() || isTemplatePlace(templ_[pos]); }

char32_t MaskPicture::accept(size_t pos, char32_t c) const {
  if (c < 0x20) return 0;
  if (!allowed_.empty() && allowed_.find(c) == std::u32string::npos) return 0;
  char32_t t = pos < templ_.size() ? templ_[pos] : U'X';
  if (!isTemplatePlace(t)) return 0;
  switch (t) {
    case U'9':
      if (!isDigit(c)) return 0;
      break;
    case U'A':
    case U'a':
      if (!isLetter(c)) return 0;
      break;
    case U'N':
    case U'n':
      if (!isLetter(c) && !isDigit(c)) return 0;
      break;
    case U'L':
    case U'l': {
      char32_t u = upper(c);
      if (u != U'Y' && u != U'J' && u != U'N' && u != U'T' && u != U'F') return 0;
      return u;
    }
    case U'!':
      return upper(c);
    default:
      break;
  }
  return upper_ ? upper(c) : c;
}

}  // namespace zev::fw
