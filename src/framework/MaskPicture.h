// A picture of a masked edit, taken apart: its functions ("@E", "@D", "@!"),
// its template (one place per character: "9" digit, "X" any character, "!"
// any character in upper case, "A" letter, "N" letter or digit, "L" logical
// answer; everything else a fixed character such as the points of a date)
// and the characters allowed at all (the part after a "#").
#pragma once

#include <string>
#include <string_view>

namespace zev::fw {

class MaskPicture {
 public:
  // Unsupported functions ("B", "C", "K", "R", "S", "X", "Z", "(", ")" and
  // digits after "@") are dropped; `note` then receives the developer note.
  static MaskPicture parse(std::string_view picture, std::string* note = nullptr);

  bool european() const { return european_; }     // "@E": decimal comma
  bool dateFunction() const { return date_; }     // "@D"
  bool upperAll() const { return upper_; }        // "@!"
  bool link() const { return link_; }             // "URL", "EMAIL"
  bool unformatted() const { return unformatted_; }  // "U"
  const std::u32string& templ() const { return templ_; }
  const std::u32string& allowed() const { return allowed_; }

  // Whether the template holds fixed characters (then the text always has
  // the template's length and typing fills its places).
  bool hasLiterals() const;
  // Whether position `pos` takes typed characters (positions beyond the
  // template do).
  bool isPlace(size_t pos) const;
  // The character typed at `pos` as the template stores it (upper case for
  // "!" and "@!"), or 0 when it does not fit there or is not allowed.
  char32_t accept(size_t pos, char32_t c) const;

  static char32_t upper(char32_t c);
  static bool isLetter(char32_t c);
  static bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

 private:
  bool european_ = false, date_ = false, upper_ = false, link_ = false, unformatted_ = false;
  std::u32string templ_;
  std::u32string allowed_;
};

}  // namespace zev::fw
