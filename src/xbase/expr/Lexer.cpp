#include "xbase/expr/Lexer.h"

#include "base/StringUtil.h"

namespace zev::xbase::expr {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Umlauts and other letters beyond ASCII (UTF-8 or CP850 bytes) belong to the
// word they stand in: `Köln` is one name, never the name `K` and a stray byte.
bool isIdentStart(char c) { return isAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Token Lexer::make(Tok k, size_t start, size_t len) {
  pos_ = start + len;
  return {k, static_cast<uint32_t>(start), src_.substr(start, len)};
}

Token Lexer::error(size_t start, std::string_view message) {
  pos_ = src_.size();
  return {Tok::Error, static_cast<uint32_t>(start), message};
}

// A word between dots: .AND. .OR. .NOT. .T. .F. .Y. .N.
Token Lexer::dotWord(size_t start) {
  size_t i = start + 1;
  while (i < src_.size() && isAsciiLetter(src_[i])) ++i;
  if (i >= src_.size() || src_[i] != '.') return error(start, "Syntaxfehler");
  std::string_view word = src_.substr(start + 1, i - start - 1);
  size_t len = i + 1 - start;
  if (equalsIgnoreCase(word, "AND")) return make(Tok::And, start, len);
  if (equalsIgnoreCase(word, "OR")) return make(Tok::Or, start, len);
  if (equalsIgnoreCase(word, "NOT")) return make(Tok::Not, start, len);
  if (equalsIgnoreCase(word, "T") || equalsIgnoreCase(word, "Y")) return make(Tok::True, start, len);
  if (equalsIgnoreCase(word, "F") || equalsIgnoreCase(word, "N")) return make(Tok::False, start, len);
  return error(start, "Syntaxfehler");
}

Token Lexer::next() {
  while (pos_ < src_.size() && isSpace(src_[pos_])) ++pos_;
  size_t s = pos_;
  if (s >= src_.size()) return {Tok::End, static_cast<uint32_t>(s), {}};
  char c = src_[s];
  char n = s + 1 < src_.size() ? src_[s + 1] : '\0';
  if (isIdentStart(c)) {
    size_t i = s;
    while (i < src_.size() && isIdentChar(src_[i])) ++i;
    return make(Tok::Ident, s, i - s);
  }
  if (isDigit(c) || (c == '.' && isDigit(n))) {
    size_t i = s;
    while (i < src_.size() && isDigit(src_[i])) ++i;
    if (i < src_.size() && src_[i] == '.' && !(i + 1 < src_.size() && isAsciiLetter(src_[i + 1]))) {
      ++i;
      while (i < src_.size() && isDigit(src_[i])) ++i;
    }
    return make(Tok::Number, s, i - s);
  }
  if (c == '"' || c == '\'' || c == '[') {
    char close = c == '[' ? ']' : c;
    size_t end = src_.find(close, s + 1);
    if (end == std::string_view::npos) return error(s, "Zeichenkette nicht abgeschlossen");
    pos_ = end + 1;
    return {Tok::String, static_cast<uint32_t>(s), src_.substr(s + 1, end - s - 1)};
  }
  switch (c) {
    case '.': return dotWord(s);
    case '(': return make(Tok::LParen, s, 1);
    case ')': return make(Tok::RParen, s, 1);
    case ',': return make(Tok::Comma, s, 1);
    case '+': return make(Tok::Plus, s, 1);
    case '-': return n == '>' ? make(Tok::Arrow, s, 2) : make(Tok::Minus, s, 1);
    case '*': return n == '*' ? make(Tok::Power, s, 2) : make(Tok::Star, s, 1);
    case '^': return make(Tok::Power, s, 1);
    case '/': return make(Tok::Slash, s, 1);
    case '%': return make(Tok::Percent, s, 1);
    case '$': return make(Tok::Dollar, s, 1);
    case '#': return make(Tok::Ne, s, 1);
    case '=': return n == '=' ? make(Tok::ExactEq, s, 2) : make(Tok::Eq, s, 1);
    case '!': return n == '=' ? make(Tok::Ne, s, 2) : make(Tok::Not, s, 1);
    case '<':
      if (n == '>') return make(Tok::Ne, s, 2);
      return n == '=' ? make(Tok::Le, s, 2) : make(Tok::Lt, s, 1);
    case '>': return n == '=' ? make(Tok::Ge, s, 2) : make(Tok::Gt, s, 1);
    default: break;
  }
  return error(s, "Syntaxfehler");
}

}  // namespace zev::xbase::expr
