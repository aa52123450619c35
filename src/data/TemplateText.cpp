#include "data/TemplateText.h"

#include <fmt/format.h>

#include "base/StringUtil.h"

namespace zev::data {

std::vector<TemplateLine> TemplateText::lines(std::string_view fileText) {
  std::vector<TemplateLine> out;
  int number = 0;
  size_t pos = 0;
  // A UTF-8 byte order mark at the start is not part of the first line.
  if (fileText.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos <= fileText.size()) {
    size_t end = fileText.find('\n', pos);
    if (end == std::string_view::npos) end = fileText.size();
    ++number;
    std::string_view line = fileText.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view t = trim(line);
    // Tabs count as blanks around the content.
    while (!t.empty() && (t.front() == '\t' || t.back() == '\t')) {
      if (t.front() == '\t') t.remove_prefix(1);
      else t.remove_suffix(1);
      t = trim(t);
    }
    if (!t.empty() && t.front() != '#') out.push_back({number, std::string(t)});
    if (end == fileText.size()) break;
    pos = end + 1;
  }
  return out;
}

Status TemplateText::lineError(const std::string& fileName, int line, const std::string& message) {
  return Status::invalid(fmt::format("{}, Zeile {}: {}", fileName, line, message));
}

Result<std::string> TemplateText::takeQuoted(std::string_view& rest) {
  rest = trimLeft(rest);
  if (rest.empty() || rest.front() != '"') return Status::invalid("Text in Anführungszeichen erwartet");
  std::string out;
  size_t i = 1;
  while (true) {
    if (i >= rest.size()) return Status::invalid("Anführungszeichen nicht geschlossen");
    char c = rest[i];
    if (c == '"') {
      if (i + 1 < rest.size() && rest[i + 1] == '"') {
        out += '"';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    out += c;
    ++i;
  }
  rest = trimLeft(rest.substr(i));
  return out;
}

std::string TemplateText::takeWord(std::string_view& rest) {
  rest = trimLeft(rest);
  size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  std::string word(rest.substr(0, end));
  rest = trimLeft(rest.substr(end));
  while (!rest.empty() && rest.front() == '\t') rest = trimLeft(rest.substr(1));
  return word;
}

bool TemplateText::isName(std::string_view s, size_t maxLength) {
  if (s.empty() || s.size() > maxLength) return false;
  if (s[0] < 'A' || s[0] > 'Z') return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace zev::data
