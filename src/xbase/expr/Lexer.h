// Splits dBASE expression text into tokens. Keywords (.AND., .T., ...) are
// case-insensitive; strings are delimited by "", '' or [].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zev::xbase::expr {

enum class Tok : uint8_t {
  End, Error, Ident, Number, String, True, False,
  And, Or, Not, LParen, RParen, Comma, Arrow,
  Plus, Minus, Star, Slash, Percent, Power,
  Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Dollar,
};

struct Token {
  Tok kind = Tok::End;
  uint32_t pos = 0;       // byte offset in the source
  std::string_view text;  // Ident, Number: as written; String: the content; Error: the message
};

class Lexer {
 public:
  explicit Lexer(std::string_view src) : src_(src) {}
  Token next();

 private:
  Token make(Tok k, size_t start, size_t len);
  Token error(size_t start, std::string_view message);
  Token dotWord(size_t start);

  std::string_view src_;
  size_t pos_ = 0;
};

}  // namespace zev::xbase::expr
