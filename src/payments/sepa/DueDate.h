// Routine DUEDATE: the due date of a direct-debit run ("Fälligkeit der
// Lastschriften"), proposed and corrected after every edit.
//
// The file reaches the bank on the submission day: today when today is a
// TARGET2 business day and it is not yet 13:00, else the next TARGET2
// business day. A CORE debit needs one TARGET2 business day of lead time,
// so the earliest due date is the TARGET2 business day after the submission
// day (on an ordinary weekday: tomorrow, after 13:00 the day after). A date
// before that becomes that day. Then, as long as the date is a Saturday, a
// Sunday, a TARGET2 closing day or a public holiday of the association's
// region, one day is added, and both tests are made again on the new date.
//
//   Date due = dueDate(requested, platform.now(), holidayRegionFromResource(resource));
#pragma once

#include "base/Date.h"
#include "payments/sepa/PublicHolidays.h"

namespace zev::payments::sepa {

// The hour from which a file counts as submitted on the next business day.
inline constexpr int kSubmissionCutOffHour = 13;

// The earliest possible due date for a file made at `now` (local time).
Date earliestDueDate(const DateTime& now);

// The due date for the date asked (empty: the proposal).
Date dueDate(Date requested, const DateTime& now, HolidayRegion region);

}  // namespace zev::payments::sepa
