// The "Date" header of a message (RFC 5322) from the local wall time of the
// platform clock, which is German time: CET (+0100) in winter, CEST (+0200)
// from the last Sunday of March 02:00 to the last Sunday of October 03:00.
#pragma once

#include <string>

#include "base/Date.h"

namespace zev::mail {

// "Mon, 2 Mar 2026 09:05:00 +0100"
std::string rfc5322Date(const DateTime& localTime);

// Whether the German local time lies in summer time.
bool isGermanSummerTime(const DateTime& localTime);

}  // namespace zev::mail
