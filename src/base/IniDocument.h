// The text of an INI file as Windows programs read and write it: sections
// "[Name]", lines "Key=Value", everything else (comments, blank lines, lines of
// other programs) kept as it is. Names of sections and keys compare without
// regard to case; the first of several equal sections or keys counts.
// Edits change only the lines concerned, so a file written back keeps its
// comments, order, other sections and line ends byte for byte.
//
// The program sees UTF-8. The file is kept in its own bytes: Windows code page
// 1252, or UTF-8 when the document is made for UTF-8, when the file begins
// with a byte-order mark, or when its non-ASCII bytes are all valid UTF-8 (a
// file saved by a Linux editor).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace zev {

enum class IniEncoding { Cp1252, Utf8 };

class IniDocument {
 public:
  // An empty document; new files get the given encoding and line end.
  explicit IniDocument(IniEncoding encoding = IniEncoding::Cp1252, std::string newlineForNewFile = "\r\n");
  // Reads the bytes of a file. A UTF-8 byte-order mark selects UTF-8.
  static IniDocument parse(std::string_view bytes, IniEncoding encoding = IniEncoding::Cp1252,
                           std::string newlineForNewFile = "\r\n");
  // The bytes for the file.
  std::string serialize() const;

  // The value with surrounding blanks and one pair of enclosing quotes removed.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  bool hasSection(std::string_view section) const;
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

  // Sets a value (the key and the section are added when missing). Refuses
  // names and values that would break the file's layout (line breaks, "=" in a
  // key, "]" in a section name) and, for a code-page file, characters the code
  // page does not have. *changed tells whether the text differs afterwards.
  Status set(std::string_view section, std::string_view key, std::string_view value, bool* changed = nullptr);
  // Removes the key's lines in the section that lookups read; true when there was one.
  bool removeKey(std::string_view section, std::string_view key);
  // Removes every section of that name: its header and every line up to the
  // next section (comments inside it too).
  bool removeSection(std::string_view section);

  IniEncoding encoding() const { return encoding_; }

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string bytes;    // without the line end
    std::string newline;  // "\r\n", "\n", "\r" or "" for a last line without one
    Kind kind = Kind::Other;
    std::string name;     // section name or key, folded for comparison
  };

  void classify(Line& line) const;
  std::string toUtf8(std::string_view bytes) const;
  Result<std::string> fromUtf8(std::string_view text) const;
  // Index of the first header of the section; npos when missing.
  size_t findSection(const std::string& folded) const;
  // Index after the section's last line (next header or end).
  size_t sectionEnd(size_t header) const;
  size_t findKey(size_t header, const std::string& foldedKey) const;
  void insertLine(size_t at, std::string bytes);

  IniEncoding encoding_;
  bool bom_ = false;
  std::string newline_;
  std::vector<Line> lines_;
};

// Folds a UTF-8 name for comparison without regard to case (ASCII and the
// Latin-1 letters, so "BZÜBuchen" and "bzübuchen" are one key).
std::string foldIniName(std::string_view utf8);

}  // namespace zev
