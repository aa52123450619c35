// An address that may be handed to the desktop to open: an http(s) web
// address or a mail address, checked character by character. Words that are
// neither (a file name, a command, a date, "javascript:", a mail address with
// parameters) give no link, so a double-click never opens arbitrary text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zev {

class SafeLink {
 public:
  enum class Kind { Web, Mail };

  // A word a clerk double-clicked: "http://…", "https://…", "www.…" (opened
  // as http://www.…) or "name@domain.tld" (opened as mailto:). Quotes and
  // brackets around the word and trailing sentence punctuation are dropped;
  // words of 5 characters or fewer give nothing.
  static std::optional<SafeLink> fromWord(std::string_view word);

  // The word around character position `pos` of a text: up to the next
  // blank, tab or line break on either side, at most 200 characters.
  static std::string wordAt(std::u32string_view text, size_t pos);
  // The same word as a range [first, second) of character positions.
  static std::pair<size_t, size_t> wordBounds(std::u32string_view text, size_t pos);

  Kind kind() const { return kind_; }
  const std::string& url() const { return url_; }  // "https://…" or "mailto:…"

 private:
  SafeLink(Kind k, std::string url) : kind_(k), url_(std::move(url)) {}
  Kind kind_;
  std::string url_;
};

}  // namespace zev
