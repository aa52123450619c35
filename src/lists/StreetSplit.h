// A street as the registration offices want it: street name, house number
// and suffix apart. The last word is the house number; when it begins with
// a letter it is the suffix and the word before it is the number; of the
// number word the leading digits are the number and the rest the suffix.
//
//   "Hauptstraße 12a"  -> "Hauptstraße", "12", "a"
//   "Lindenweg 5 B"    -> "Lindenweg", "5", "B"
//   "Am Markt"         -> "Am Markt", "", ""   (no number: nothing is cut off)
//
// A street whose number word does not begin with a digit has no house
// number: it stays whole. So does one whose number or suffix would not fit
// the inquiry file's four places, rather than losing characters.
#pragma once

#include <string>
#include <string_view>

namespace zev::lists {

struct StreetParts {
  std::string street;
  std::string number;
  std::string suffix;
  friend bool operator==(const StreetParts&, const StreetParts&) = default;
};

inline constexpr size_t kHouseNumberPlaces = 4;

// `zeroPad`: the number is filled with leading zeros to four digits (the
// Bremen inquiry format).
StreetParts splitStreet(std::string_view street, bool zeroPad = false);

}  // namespace zev::lists
