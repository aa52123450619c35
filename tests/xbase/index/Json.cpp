#include "Json.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "support/FileText.h"

namespace zev::test {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  Json value() {
    ws();
    if (pos_ >= s_.size()) throw std::runtime_error("JSON: unexpected end");
    char c = s_[pos_];
    Json j;
    if (c == '{') {
      j.kind = Json::Kind::Object;
      ++pos_;
      ws();
      if (peek() == '}') {
        ++pos_;
        return j;
      }
      for (;;) {
        ws();
        std::string name = string();
        ws();
        expect(':');
        j.fields[name] = value();
        ws();
        if (peek() == ',') {
          ++pos_;
          continue;
        }
        expect('}');
        return j;
      }
    }
    if (c == '[') {
      j.kind = Json::Kind::Array;
      ++pos_;
      ws();
      if (peek() == ']') {
        ++pos_;
        return j;
      }
      for (;;) {
        j.items.push_back(value());
        ws();
        if (peek() == ',') {
          ++pos_;
          continue;
        }
        expect(']');
        return j;
      }
    }
    if (c == '"') {
      j.kind = Json::Kind::String;
      j.text = string();
      return j;
    }
    if (s_.substr(pos_, 4) == "null") {
      pos_ += 4;
      return j;
    }
    if (s_.substr(pos_, 4) == "true") {
      pos_ += 4;
      j.kind = Json::Kind::Bool;
      j.boolean = true;
      return j;
    }
    if (s_.substr(pos_, 5) == "false") {
      pos_ += 5;
      j.kind = Json::Kind::Bool;
      return j;
    }
    size_t start = pos_;
    while (pos_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[pos_]) != std::string_view::npos) ++pos_;
    if (start == pos_) throw std::runtime_error("JSON: bad value");
    j.kind = Json::Kind::Number;
    j.text = std::string(s_.substr(start, pos_ - start));
    j.number = std::strtod(j.text.c_str(), nullptr);
    return j;
  }

 private:
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void ws() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  void expect(char c) {
    if (peek() != c) throw std::runtime_error(std::string("JSON: expected ") + c);
    ++pos_;
  }
  static void utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  std::string string() {
    expect('"');
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = s_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned cp = std::stoul(std::string(s_.substr(pos_, 4)), nullptr, 16);
          pos_ += 4;
          if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
            unsigned lo = std::stoul(std::string(s_.substr(pos_ + 2, 4)), nullptr, 16);
            pos_ += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          utf8(out, cp);
          break;
        }
        default: out += e;
      }
    }
    expect('"');
    return out;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

const Json& Json::operator[](const std::string& name) const {
  static const Json null;
  auto it = fields.find(name);
  return it == fields.end() ? null : it->second;
}

Json Json::parse(std::string_view text) { return Parser(text).value(); }

std::vector<Json> Json::parseLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<Json> out;
  std::string line;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \r\t") != std::string::npos) out.push_back(parse(line));
  return out;
}

Json Json::parseFile(const std::string& path) { return parse(fileText(path)); }

}  // namespace zev::test
