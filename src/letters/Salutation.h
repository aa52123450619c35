// The salutation of a letter ("Sehr geehrter Herr Professor Muster,").
//
// The name N of a person: the title word ("Professor" for a title holding
// "Prof", "Dr." for one holding "Dr.", else the title as stored), the first
// name when the second person is addressed too and shares the member's
// salutation code and name, and the name, followed by a comma. The greeting
// of a person: the template of the salutation code (TABELLE "ANRD",
// TABZUSATZ, "..." standing for N) when there is one, else by the stored
// address form (ANREDE) and the code:
//
//   ANREDE begins with "Damen"          "Sehr geehrte Damen " + N
//   code "1"                            "Sehr geehrter Herr " + N
//   code "2"                            "Sehr geehrte Frau " + N
//   ANREDE "Fräulein"                   "Sehr geehrtes Fräulein " + N
//   ANREDE begins with "Firma" or empty "Sehr geehrte Damen und Herren,"
//   code "6" or above, ANREDE beginning with "Erbengemeinschaft" (any case):
//                                       as the association greets heirs
//   anything else                       "Sehr geehrte Damen und Herren,"
//
// A salutation for two people holds CR LF and the second line's indent
// between them (or, inline, " sehr geehrte ..." on the same line).
#pragma once

#include <cstddef>
#include <string>

#include "base/Status.h"
#include "letters/MemberSource.h"
#include "letters/MergeFacts.h"

namespace zev::letters {

struct SalutationOptions {
  size_t indent = 0;  // blanks before the salutation
  // The second person (MIPERSON) is greeted too when the member has one.
  bool withSecondPerson = false;
  size_t secondLineIndent = 0;  // blanks before the second person's line
  bool inlineSecond = false;    // the second person on the same line
  HeirsSalutation heirs = HeirsSalutation::Both;
};

// Routine ANREDE_BR: the member's salutation. A member whose POSTF is set
// (and who has an alternative address) is greeted as its recipient. A
// member's own letter salutation (ANREDEFORM) replaces the greeting of the
// member. The second person: their own salutation (ANREDEXTRA) when set;
// nothing more for a member addressed as "Eheleute ..."; else their greeting
// (template or the first four rules of the table).
Result<std::string> memberSalutation(const MemberSource& source, const SalutationOptions& options);

// Routine ANREDE_2BR: the second person's salutation alone: their own
// ANREDEXTRA when it is set and NAMEFORADR is true, else their greeting
// without first name ("Sehr geehrte Damen und Herren," when no rule fits).
Result<std::string> secondPersonSalutation(const MemberSource& source, size_t indent);

// Routine ANREDE_EXTRA: the salutation of the recipient at the alternative
// postal address (EXTRAADR).
Result<std::string> alternativeSalutation(const MemberSource& source, size_t indent,
                                          HeirsSalutation heirs = HeirsSalutation::Both);

}  // namespace zev::letters
