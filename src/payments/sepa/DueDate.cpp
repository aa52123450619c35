#include "payments/sepa/DueDate.h"

namespace zev::payments::sepa {
namespace {

Date nextBusinessDay(Date d) {
  do d = d.addDays(1);
  while (isTarget2ClosingDay(d));
  return d;
}

}  // namespace

Date earliestDueDate(const DateTime& now) {
  Date submission = now.date;
  if (isTarget2ClosingDay(submission) || now.hour() >= kSubmissionCutOffHour) submission = nextBusinessDay(submission);
  return nextBusinessDay(submission);
}

Date dueDate(Date requested, const DateTime& now, HolidayRegion region) {
  Date earliest = earliestDueDate(now);
  Date d = requested.isEmpty() || requested < earliest ? earliest : requested;
  // No year has more than a few closed days in a row; the bound only keeps
  // a broken calendar from looping.
  for (int i = 0; i < 366 && (isTarget2ClosingDay(d) || isPublicHoliday(region, d)); ++i) d = d.addDays(1);
  return d;
}

}  // namespace zev::payments::sepa
