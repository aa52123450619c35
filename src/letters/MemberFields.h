// Typed reads of a member's fields for the rules of the letters: the text
// trimmed on both sides, amounts in cents, dates, logicals. A field the
// source does not know reads as empty (an older table without the field
// must not stop a letter); any other read error is returned.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "letters/MemberSource.h"

namespace zev::letters {

Result<std::string> textOf(const MemberSource& source, std::string_view table, std::string_view name);
Result<Money> moneyOf(const MemberSource& source, std::string_view table, std::string_view name);
Result<Date> dateOf(const MemberSource& source, std::string_view table, std::string_view name);
Result<bool> logicalOf(const MemberSource& source, std::string_view table, std::string_view name);

// The total a letter reports as open (ALLSUM of the letters' control
// records): OBTRG + OBTRG1 + OBTRG2 + OBTRG3 + OAUFNG + ONACHG1 + ONACHG2 +
// OMAHNG + OALLG of MITGLIED plus the open premiums. Positive when the member
// owes money.
Result<Money> openTotal(const MemberSource& source);
// The open premiums (ALLRS): OPRM1 + OPRM2 + OPRM3 + OPRM4 of RECHTSCH.
Result<Money> openPremiums(const MemberSource& source);

}  // namespace zev::letters
