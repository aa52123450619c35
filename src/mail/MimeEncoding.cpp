#include "mail/MimeEncoding.h"

#include <algorithm>
#include <array>

namespace zev::mail {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHex[] = "0123456789ABCDEF";

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

size_t base64Length(size_t bytes) { return (bytes + 2) / 3 * 4; }

}  // namespace

std::string base64Encode(std::string_view bytes, size_t lineLength) {
  std::string out;
  size_t encoded = base64Length(bytes.size());
  out.reserve(encoded + (lineLength ? (encoded / lineLength + 1) * 2 : 0));
  size_t column = 0;
  auto put = [&](char c) {
    out += c;
    if (lineLength && ++column == lineLength) {
      out += "\r\n";
      column = 0;
    }
  };
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    put(kBase64[v >> 18 & 63]);
    put(kBase64[v >> 12 & 63]);
    put(kBase64[v >> 6 & 63]);
    put(kBase64[v & 63]);
  }
  size_t rest = bytes.size() - i;
  if (rest) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    put(kBase64[v >> 18 & 63]);
    put(kBase64[v >> 12 & 63]);
    put(rest == 2 ? kBase64[v >> 6 & 63] : '=');
    put('=');
  }
  if (lineLength && column) out += "\r\n";
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  std::array<int, 256> value;
  value.fill(-1);
  for (int k = 0; k < 64; ++k) value[static_cast<unsigned char>(kBase64[k])] = k;
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  size_t padding = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int v = value[static_cast<unsigned char>(c)];
    if (v < 0 || padding) return std::nullopt;
    acc = acc << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(acc >> bits & 0xFF);
    }
  }
  if (padding > 2 || bits >= 6) return std::nullopt;
  return out;
}

std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string quotedPrintableEncode(std::string_view text) {
  const std::string normal = withCrLf(text);
  std::string out;
  out.reserve(normal.size() + normal.size() / 8);
  size_t lineStart = 0;
  while (lineStart <= normal.size()) {
    size_t lineEnd = normal.find("\r\n", lineStart);
    bool lastLine = lineEnd == std::string::npos;
    if (lastLine) lineEnd = normal.size();
    std::string_view line(normal.data() + lineStart, lineEnd - lineStart);
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      bool atEnd = i + 1 == line.size();
      bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atEnd);
      if (i == 0 && line.substr(0, 5) == "From ") literal = false;
      std::string piece = literal ? std::string(1, static_cast<char>(c)) : std::string{'=', kHex[c >> 4], kHex[c & 15]};
      // A soft break keeps each encoded line at 76 characters including the "=";
      // the last piece of a line may use the place the "=" would take.
      size_t limit = atEnd ? 76 : 75;
      if (column + piece.size() > limit) {
        out += "=\r\n";
        column = 0;
      }
      out += piece;
      column += piece.size();
    }
    if (lastLine) break;
    out += "\r\n";
    lineStart = lineEnd + 2;
  }
  return out;
}

bool isPlainHeaderText(std::string_view text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) return false;
  }
  return text.find("=?") == std::string_view::npos;
}

std::vector<std::string> encodedWords(std::string_view utf8, size_t firstWordMax, size_t wordMax) {
  static constexpr std::string_view kPrefix = "=?UTF-8?B?";
  static constexpr size_t kFrame = kPrefix.size() + 2;  // prefix and "?="
  std::vector<std::string> words;
  size_t pos = 0;
  // Room for at least one character (four Base64 digits) in every word.
  wordMax = std::clamp<size_t>(wordMax, kFrame + 8, 75);
  size_t max = std::clamp<size_t>(firstWordMax, kFrame + 8, wordMax);
  while (pos < utf8.size()) {
    size_t end = pos;
    while (end < utf8.size()) {
      size_t next = std::min(utf8.size(), end + utf8SequenceLength(static_cast<unsigned char>(utf8[end])));
      if (kFrame + base64Length(next - pos) > max && end > pos) break;
      end = next;
    }
    words.push_back(std::string(kPrefix) + base64Encode(utf8.substr(pos, end - pos)) + "?=");
    pos = end;
    max = wordMax;
  }
  return words;
}

std::vector<std::string> rfc2231Pieces(std::string_view utf8, size_t pieceMax) {
  std::vector<std::string> escaped;  // one entry per source byte
  for (char ch : utf8) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                 std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    escaped.push_back(plain ? std::string(1, static_cast<char>(c)) : std::string{'%', kHex[c >> 4], kHex[c & 15]});
  }
  std::vector<std::string> pieces{"UTF-8''"};
  for (const std::string& e : escaped) {
    if (pieces.back().size() + e.size() > pieceMax && !pieces.back().empty() && pieces.back() != "UTF-8''")
      pieces.emplace_back();
    pieces.back() += e;
  }
  return pieces;
}

}  // namespace zev::mail
