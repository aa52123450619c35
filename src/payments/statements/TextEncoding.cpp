#include "payments/statements/TextEncoding.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::payments::statements {

const char* encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Latin1: return "ISO-8859-1";
    case TextEncoding::Cp850: return "CP850";
    case TextEncoding::Cp1252: return "Windows-1252";
  }
  return "";
}

std::optional<TextEncoding> encodingFromName(std::string_view name) {
  std::string n = toLowerAscii(trim(name));
  std::string compact;
  for (char c : n)
    if (c != '-' && c != '_' && c != ' ') compact += c;
  if (compact == "utf8") return TextEncoding::Utf8;
  if (compact == "latin1" || compact == "iso88591") return TextEncoding::Latin1;
  if (compact == "cp850" || compact == "850" || compact == "ibm850" || compact == "dos") return TextEncoding::Cp850;
  if (compact == "cp1252" || compact == "1252" || compact == "windows1252" || compact == "ansi")
    return TextEncoding::Cp1252;
  return std::nullopt;
}

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

TextEncoding detectEncoding(std::string_view bytes) {
  if (isValidUtf8(bytes)) return TextEncoding::Utf8;
  int dosLetters = 0;
  int latinLetters = 0;
  bool c1Bytes = false;
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case 0x84: case 0x94: case 0x81: case 0x8E: case 0x99: case 0x9A: case 0xE1: ++dosLetters; break;
      case 0xE4: case 0xF6: case 0xFC: case 0xC4: case 0xD6: case 0xDC: case 0xDF: ++latinLetters; break;
      default: break;
    }
    if (b >= 0x80 && b <= 0x9F) c1Bytes = true;
  }
  if (dosLetters > latinLetters) return TextEncoding::Cp850;
  return c1Bytes ? TextEncoding::Cp1252 : TextEncoding::Latin1;
}

std::string decodeText(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: {
      if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
      if (isValidUtf8(bytes)) return std::string(bytes);
      std::string out;
      size_t pos = 0;
      while (pos < bytes.size()) appendUtf8(out, nextUtf8(bytes, pos));
      return out;
    }
    case TextEncoding::Latin1: return codePageToUtf8(bytes, CodePage::Latin1);
    case TextEncoding::Cp850: return codePageToUtf8(bytes, CodePage::Cp850);
    case TextEncoding::Cp1252: return codePageToUtf8(bytes, CodePage::Cp1252);
  }
  return std::string(bytes);
}

}  // namespace zev::payments::statements
