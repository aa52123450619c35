// The checks of a new member against the people already stored: a member
// with the same name, first name and birth date (order 2 of MITGLIED), a
// second person of that name and birth date (MIPERSON), and notes on
// former members with the same surname and birth date (MITGVERW). Each
// search restores the table's order and record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class DuplicateCandidates {
 public:
  // The number of a member with this name, first name and birth date
  // (exact seek of NAME (30) + VNAME (25) + birth date in order 2).
  static std::optional<std::string> sameMember(xbase::WorkArea& mitglied, std::string_view name,
                                               std::string_view vname, Date gebdat);
  // The member number of a second person with the same name (first 25
  // characters), first name and birth date.
  static std::optional<std::string> sameSecondPerson(xbase::WorkArea& miperson, std::string_view name,
                                                     std::string_view vname, Date gebdat);
  // "<number> - <name>, <first name>" of every note on a person with this
  // surname and birth date.
  static std::vector<std::string> formerMemberNotes(xbase::WorkArea& mitgverw, std::string_view name, Date gebdat);
};

}  // namespace zev::members
