// The member history (table HISTORIE): the sort key of an entry, the test
// whether an event kind of the catalogue HPROFILE may be used by an output
// dialog, and WRITEHISTORY, which appends one entry the way every batch
// writer does.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "common/AppFacts.h"
#include "data/SharedTable.h"
#include "xbase/WorkArea.h"

namespace zev::common {

// IDINDEX: 20000000 / (yyyymmdd + seconds of the day / 100000), 13 places
// with 11 decimals, so that a later event sorts first under one member.
// The empty date gives 0.
// Routine HISTORYIDINDEX.
std::string historySortKey(Date dEreignis, int nSeconds);

// True when the event kind is in the catalogue (order on ID) and its AKTIV
// is not "N" (a blank AKTIV counts as usable here).
// Routine HISTORYKINDUSABLE.
bool isHistoryKindUsable(xbase::WorkArea& hprofile, std::string_view cId);

// Appends one entry: MITGNR, ID, BAUSTEIN, EREIGNIS, ZEIT (the time now),
// IDINDEX (event date and the seconds now), WERT, BEMERKUNG (stored in the
// tables' code page), SB (the clerk); TYP stays blank. The event kind is
// not checked. A failure is reported through the table's notice; false then.
bool appendHistoryEntry(data::SharedTable& historie, const AppFacts& facts, DateTime now, std::string_view cId,
                  std::string_view cMitgnr, std::string_view cBaustein, Date dEreignis, Money nWert,
                  std::string_view cBemerkung);

}  // namespace zev::common
