// Routine KEYWORD, the keyword merge: a stored text block and one member's
// data make the lines of a letter, a dunning text or an e-mail.
//
//   KeywordList keywords = letterKeywords();
//   ZEV_RETURN_IF_ERROR(addDataKeywords(keywords, *readFieldDictionary(mitgldf)));
//   TextMerge merge(std::move(keywords));             // once per run
//   ...
//   ZEV_RETURN_IF_ERROR(source.seekMember(number));  // per member
//   auto text = merge.merge(block->text, source, facts);
//   if (!text) return text.status();                 // a record could not be read
//   for (auto& p : text->problems) ...                // tell the clerk
//   letter.putText("TEXTBLOCK", text->joined());
//
// The text is split into lines at CR LF, LF or CR; a line longer than
// facts.lineWidth characters is cut into pieces of that width (no word
// wrap); every line gets facts.margin blanks in front. In each line every
// "#" where a keyword of the list begins is replaced, left to right, the
// longest keyword at each place (see KeywordList); a "#" followed by no
// keyword stays. The values come from the line as it was read: a value is
// never searched for keywords again, so member data holding "#NAME" stays as
// it is and a value holding its own keyword cannot loop. A keyword that
// replaces characters beside it (KeywordCall, Replacement) takes only what
// the line has: at the start or end of a line the place is cut short, never
// the value. Merged lines are right-trimmed; a value holding CR LF gives
// several lines.
//
// Texts are UTF-8 throughout; the text-block store and the member source
// convert from the tables' CP850, and the caller converts the result for
// whatever it writes (the letter table's memo through the field accessors
// back to CP850, an e-mail body as UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "letters/KeywordList.h"
#include "letters/MemberSource.h"
#include "letters/MergeFacts.h"

namespace zev::letters {

struct MergedText {
  std::vector<std::string> lines;
  bool noHeader = false;  // the text held "#KeinKopf"
  // What the clerk should be told (a data keyword naming an unknown field,
  // a field of an unknown type), each message once; the merge went on.
  std::vector<std::string> problems;

  // The lines joined, each followed by `lineEnd`.
  std::string joined(std::string_view lineEnd = "\r\n") const;
};

class TextMerge {
 public:
  explicit TextMerge(KeywordList keywords) : keywords_(std::move(keywords)) {}

  const KeywordList& keywords() const { return keywords_; }

  // Merges a whole text. A value that cannot be computed because a record
  // cannot be read ends the merge with that error; values that report
  // NotFound or Unsupported become problems and leave their keyword.
  Result<MergedText> merge(std::string_view text, const MemberSource& member, const MergeFacts& facts) const;

  // Merges one line as it stands (margin included) and appends the result
  // to `out`.
  Status mergeLine(std::string_view line, const MemberSource& member, const MergeFacts& facts,
                   MergedText& out) const;

 private:
  KeywordList keywords_;
};

// The lines of a stored text: split at CR LF, LF or CR, a line longer than
// `width` characters cut into pieces of that width. A final line break
// starts no further line.
std::vector<std::string> textLines(std::string_view text, size_t width);

}  // namespace zev::letters
