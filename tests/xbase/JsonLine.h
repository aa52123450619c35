// Reads the flat JSON arrays of the fixtures' *.records.jsonl lines into
// tokens (strings decoded, numbers and literals kept as written), so tests
// can compare them with what the engine reads.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace zev::test {

struct JsonToken {
  enum Kind { String, Number, True, False, Null } kind = Null;
  std::string text;  // decoded string, or the number as written
};

inline void appendCodePoint(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Parses "[v, v, ...]"; returns false on anything else.
inline bool parseJsonArray(const std::string& s, std::vector<JsonToken>& out) {
  size_t i = 0;
  auto ws = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  };
  ws();
  if (i >= s.size() || s[i++] != '[') return false;
  ws();
  if (i < s.size() && s[i] == ']') return true;
  for (;;) {
    ws();
    if (i >= s.size()) return false;
    JsonToken t;
    if (s[i] == '"') {
      t.kind = JsonToken::String;
      ++i;
      while (i < s.size() && s[i] != '"') {
        if (s[i] != '\\') {
          t.text += s[i++];
          continue;
        }
        if (++i >= s.size()) return false;
        char e = s[i++];
        switch (e) {
          case 'n': t.text += '\n'; break;
          case 'r': t.text += '\r'; break;
          case 't': t.text += '\t'; break;
          case 'b': t.text += '\b'; break;
          case 'f': t.text += '\f'; break;
          case 'u':
            if (i + 4 > s.size()) return false;
            appendCodePoint(t.text, static_cast<unsigned>(std::stoul(s.substr(i, 4), nullptr, 16)));
            i += 4;
            break;
          default: t.text += e;
        }
      }
      if (i >= s.size()) return false;
      ++i;
    } else if (s.compare(i, 4, "true") == 0) {
      t.kind = JsonToken::True;
      i += 4;
    } else if (s.compare(i, 5, "false") == 0) {
      t.kind = JsonToken::False;
      i += 5;
    } else if (s.compare(i, 4, "null") == 0) {
      i += 4;
    } else {
      t.kind = JsonToken::Number;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '.' ||
                              s[i] == 'e' || s[i] == 'E' || s[i] == '+'))
        t.text += s[i++];
      if (t.text.empty()) return false;
    }
    out.push_back(std::move(t));
    ws();
    if (i >= s.size()) return false;
    if (s[i] == ',') {
      ++i;
      continue;
    }
    return s[i] == ']';
  }
}

}  // namespace zev::test
