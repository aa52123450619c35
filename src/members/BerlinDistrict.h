// The Berlin district of an address (kept in BERUF where the association
// keeps Berlin districts),
// from the street directory BEZIRK (order IPLZBEZK on PLZ + STRNAME).
//
//   auto r = BerlinDistrict::find(*bezirk, "10115", "Invalidenstraße 12a // HH", oldBeruf);
//   switch (r->kind) { case BerlinDistrict::kind::Found: BERUF = r->beruf; STRASSE = r->street; ... }
//
// The street text is taken apart: a part from "//" on is cut off; trailing
// letters are the house-number letter (upper case); from the first digit on
// is the house number, before it the street name. "é", "á", "í" in the name
// become "e", "a", "i"; "straße"/"strasse" becomes "str.". The street is
// written back as name, house number, letter and the cut-off part.
//
// A house number with "-" or "/" (a range) gives BERUF = "Y" + the first two
// characters of the old BERUF. Otherwise the directory row of postcode +
// street with the same three-digit house number and letter gives BERUF =
// the first three letters of BEZIRKNAME in upper case. No such row: the
// street lookup opens (at the street, or at the longest beginning of the
// street name the directory knows).
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class BerlinDistrict {
 public:
  enum class Kind {
    Found,           // beruf is the district code
    NumberRange,     // beruf is "Y" + the old code's first two characters
    NumberNotFound,  // the street exists, the house number does not: lookupAt = the street
    StreetNotFound,  // lookupAt = the longest beginning of the name that exists ("" for none)
  };

  struct Parts {
    std::string name;    // street name, folded and shortened
    std::string number;  // house number as written
    std::string letter;  // house-number letter, upper case
    std::string cutOff;  // the part from "//" on
  };

  struct Outcome {
    Kind kind = Kind::StreetNotFound;
    std::string beruf;
    std::string street;    // the rewritten street text
    std::string lookupAt;  // where the street lookup starts
  };

  // Postcodes of Berlin: "10115" to "14199".
  static bool isBerlin(std::string_view cPlz);
  static Parts split(std::string_view street);
  static std::string join(const Parts& parts);
  // The areas' order and record are restored.
  static Result<Outcome> find(xbase::WorkArea& bezirk, std::string_view cPlz, std::string_view street,
                              std::string_view oldBeruf);
};

}  // namespace zev::members
