// The name fields of the three people a letter can address — the member
// (MITGLIED), the second person (MIPERSON) and the recipient at the
// alternative postal address (EXTRAADR) — read alike for the address block
// and the salutation.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "letters/MemberSource.h"

namespace zev::letters {

struct PersonName {
  std::string code;   // salutation code (ANREDKZ, in EXTRAADR ANREDEKZ)
  std::string form;   // the stored address form (ANREDE)
  std::string title;  // TITEL
  std::string first;  // VNAME, VNAME2, VORNAME
  std::string last;   // NAME, NAME2, NAME
};

Result<PersonName> memberName(const MemberSource& source);
Result<PersonName> secondPersonName(const MemberSource& source);
Result<PersonName> alternativeName(const MemberSource& source);

// The member has a second person with a name.
Result<bool> hasSecondPerson(const MemberSource& source);
// The member's mail goes to the alternative address: POSTF is set and the
// member has an EXTRAADR row.
Result<bool> usesAlternativeAddress(const MemberSource& source);

// Title, first name and name joined by single blanks; longer than `limit`
// characters: the first name shortened to its initial and a full stop.
std::string fullName(const PersonName& person, size_t limit);

// The words joined by single blanks, empty ones left out.
std::string joinWords(std::initializer_list<std::string_view> words);

}  // namespace zev::letters
