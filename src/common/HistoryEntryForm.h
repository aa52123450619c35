// The rules of the single-entry editor of the member history ("Sonderereignis",
// window DIALOG_HISTORIE): what the event id shows, the checks before a save,
// the prefill of a new entry, and the save under the record lock. The
// purpose of an entry is "HIS" (an event), "KUE" (a reason of cancellation)
// or "EMP" (a recommendation); it is stored in TYP.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "common/AppFacts.h"
#include "data/SharedTable.h"
#include "xbase/WorkArea.h"

namespace zev::common {

enum class HistoryPurpose { Event, Cancellation, Recommendation };

struct HistoryEntryValues {
  std::string mitgnr;
  std::string id;      // event id, 4 characters
  Date date;           // EREIGNIS
  std::string time;    // ZEIT, "hh:mm:ss" or shorter
  std::string remark;  // BEMERKUNG
  Money value;         // WERT
};

class HistoryEntryForm {
 public:
  static const char* typeCode(HistoryPurpose p);  // "HIS", "KUE", "EMP"
  static const char* caption(HistoryPurpose p);   // "Sonderereignis", "Kündigungsgrund", "Empfehlungen"

  // What the dialog shows beside a typed event id: the kind's name, or
  // "Kürzel >id< ist nicht aktiv." for a kind switched off; "" when unknown.
  // `hprofile` in its order on ID.
  static std::string kindText(xbase::WorkArea& hprofile, std::string_view id);

  // The checks of "Speichern", each with its message: the right to change,
  // a date, an id of the catalogue whose AKTIV is "J".
  static Status check(xbase::WorkArea& hprofile, const HistoryEntryValues& v, bool mayChange);

  // The seconds of the day of "hh:mm:ss"; any other form counts as 0.
  static int secondsOf(std::string_view time);

  // A new entry: today's date; a new event opened from the member dialog
  // takes id, date and remark of the entry appended last (by anyone) and
  // the time now.
  static HistoryEntryValues newEntry(xbase::WorkArea& historie, const std::string& mitgnr, HistoryPurpose p,
                                     bool fromMemberDialog, DateTime now);

  // Writes the entry (record 0: appended) under its record lock with its
  // sort key, the clerk and the purpose. False when the table refused; the
  // table has told the clerk.
  static bool save(data::SharedTable& historie, const AppFacts& facts, const HistoryEntryValues& v, HistoryPurpose p,
                   uint32_t record);
};

}  // namespace zev::common
