#include "base/SafeLink.h"

#include <cctype>

#include "base/StringUtil.h"
#include "base/CodePage.h"

namespace zev {
namespace {

bool isAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128; }
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "host.tld" or "a.b.host.tld": labels of letters, digits and hyphens, a
// top-level label of 2 to 24 letters.
bool validHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  auto labels = split(host, '.');
  if (labels.size() < 2) return false;
  for (const auto& l : labels) {
    if (l.empty() || l.size() > 63 || l.front() == '-' || l.back() == '-') return false;
    for (char c : l)
      if (!isAsciiAlnum(c) && c != '-') return false;
  }
  const std::string& tld = labels.back();
  if (tld.size() < 2 || tld.size() > 24) return false;
  for (char c : tld)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// Path, query and fragment: printable ASCII without blanks, quotes, angle
// brackets, backslash and the other characters a web address never holds
// unescaped; "%" only before two hex digits.
bool validUrlTail(std::string_view tail) {
  static const std::string_view allowed = "-._~:/?#[]@!$&()*+,;=%";
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = tail[i];
    if (isAsciiAlnum(c)) continue;
    if (allowed.find(c) == std::string_view::npos) return false;
    if (c == '%' && (i + 2 >= tail.size() || !isHex(tail[i + 1]) || !isHex(tail[i + 2]))) return false;
  }
  return true;
}

bool validWebUrl(std::string_view url) {
  size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  std::string scheme = toLowerAscii(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = url.substr(schemeEnd + 3);
  size_t authEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authEnd);
  std::string_view tail = authEnd == std::string_view::npos ? std::string_view() : rest.substr(authEnd);
  // A user part ("bank.de@other.example") hides the real host: refused.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    host = authority.substr(0, colon);
  }
  return validHost(host) && validUrlTail(tail);
}

// "name@domain.tld" with a plain local part; no parameters ("?subject=",
// "?attach=") are let through to the mail program.
bool validMailAddress(std::string_view addr) {
  size_t at = addr.find('@');
  if (at == std::string_view::npos || addr.find('@', at + 1) != std::string_view::npos) return false;
  std::string_view local = addr.substr(0, at);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
  if (local.find("..") != std::string_view::npos) return false;
  for (char c : local)
    if (!isAsciiAlnum(c) && std::string_view("._+-").find(c) == std::string_view::npos) return false;
  return validHost(addr.substr(at + 1));
}

std::string_view stripDecoration(std::string_view w) {
  static const std::string_view leading = "\"'(<[{";
  static const std::string_view trailing = "\"')>]}.,;:!?";
  while (!w.empty() && leading.find(w.front()) != std::string_view::npos) w.remove_prefix(1);
  while (!w.empty() && trailing.find(w.back()) != std::string_view::npos) w.remove_suffix(1);
  return w;
}

}  // namespace

std::optional<SafeLink> SafeLink::fromWord(std::string_view rawWord) {
  std::string_view word = stripDecoration(trim(rawWord));
  if (word.size() <= 5) return std::nullopt;
  if (startsWithIgnoreCase(word, "http://") || startsWithIgnoreCase(word, "https://")) {
    if (validWebUrl(word)) return SafeLink(Kind::Web, std::string(word));
    return std::nullopt;
  }
  if (startsWithIgnoreCase(word, "www.")) {
    std::string url = "http://" + std::string(word);
    if (validWebUrl(url)) return SafeLink(Kind::Web, url);
    return std::nullopt;
  }
  if (word.find('@') != std::string_view::npos) {
    if (startsWithIgnoreCase(word, "mailto:")) word.remove_prefix(7);
    if (validMailAddress(word)) return SafeLink(Kind::Mail, "mailto:" + std::string(word));
  }
  return std::nullopt;
}

std::pair<size_t, size_t> SafeLink::wordBounds(std::u32string_view text, size_t pos) {
  auto isBreak = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; };
  if (pos > text.size()) pos = text.size();
  size_t begin = pos, end = pos;
  while (begin > 0 && !isBreak(text[begin - 1]) && pos - begin < 200) --begin;
  while (end < text.size() && !isBreak(text[end]) && end - begin < 200) ++end;
  return {begin, end};
}

std::string SafeLink::wordAt(std::u32string_view text, size_t pos) {
  auto [begin, end] = wordBounds(text, pos);
  std::string out;
  for (char32_t c : text.substr(begin, end - begin)) appendUtf8(out, c);
  return out;
}

}  // namespace zev
