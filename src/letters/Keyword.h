// One keyword of a merge: its text ("#Datum", "#NAME2") and what it does to
// the line it stands in. A producer (letters, dunning letters, invoices,
// e-mail, ID cards) lists its own keywords, in a KeywordList, and adds the
// data keywords of the field dictionary after them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/Status.h"

namespace zev::letters {

class MemberSource;
struct MergeFacts;

// The state of the line being merged that a value may depend on.
struct LineState {
  bool unsignedAmounts = false;  // a "#!" line: amounts without minus sign
};

// What a keyword's value is computed from.
struct KeywordCall {
  const MemberSource& member;
  const MergeFacts& facts;
  const LineState& line;
  std::string_view lineText;  // the line as read (margin included)
  size_t column = 0;          // characters before the keyword in the line
};

// What the keyword puts in the line: the text (UTF-8; "\r\n" in it starts a
// new line) takes the place of the keyword and of `before` characters
// before it and `after` characters after it. The widened place never
// reaches beyond the line or into text an earlier keyword replaced.
struct Replacement {
  std::string text;
  size_t before = 0;
  size_t after = 0;
};

enum class KeywordKind {
  Value,      // replaced by its value (Replacement)
  Block,      // the whole line becomes the value's lines (the address
              // block); an empty value drops the line
  Marker,     // a conditional line marker: removed, and the line is kept
              // or dropped by its rule
  NoHeader,   // the line is emptied and the text is marked to be printed
              // without letterhead
  Blank,      // listed without a value for this producer: only its "#"
              // turns into a blank
};

// The rule of a conditional line marker.
enum class MarkerRule {
  TotalPositive,  // "#?" of the letters: kept when the open total is above 0
  TotalNegative,  // "#!" of the letters: kept when it is below 0; the
                  // line's amounts are written without minus sign
  NextFilled,     // kept when the next keyword of the line has a value
  NextEmpty,      // kept when the next keyword of the line has none
};

using KeywordValue = std::function<Result<Replacement>(const KeywordCall&)>;

struct Keyword {
  std::string text;  // begins with "#"; compared case-sensitively
  KeywordKind kind = KeywordKind::Value;
  KeywordValue value;                          // Value and Block
  MarkerRule marker = MarkerRule::TotalPositive;  // Marker

  static Keyword ofValue(std::string text, KeywordValue value) {
    return {std::move(text), KeywordKind::Value, std::move(value), {}};
  }
  static Keyword ofBlock(std::string text, KeywordValue value) {
    return {std::move(text), KeywordKind::Block, std::move(value), {}};
  }
  static Keyword ofMarker(std::string text, MarkerRule rule) {
    return {std::move(text), KeywordKind::Marker, {}, rule};
  }
  static Keyword ofNoHeader(std::string text) { return {std::move(text), KeywordKind::NoHeader, {}, {}}; }
  static Keyword ofBlank(std::string text) { return {std::move(text), KeywordKind::Blank, {}, {}}; }
};

}  // namespace zev::letters
