// The member's consultations (table BERATUNG, order IMIBERAT on MITGNR +
// IFELD; window BERATUNG_M11) and the legal-aid proceedings of the
// association that keeps them instead of the file register (table
// BEIHILFE, order IMIBEIHI; window BEIHILFE_15).
//
//   ConsultationDefaults d = Consultation::defaults(beratung, eigentum, nr);
//   std::string key = Consultation::sortKey(bdatum, secondsSinceMidnight);
//   std::string verfnr = Consultation::nextProceedingNumber(beihilfe, nr);
//
// A new consultation takes office, adviser and date from the consultation
// entered last (the last record of the table, of any member) and the
// property from the member's first EIGENTUM record.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct ConsultationDefaults {
  std::string bstelle, beraterkz, berater;
  Date bdatum;
  std::string eigentum;
};

class Consultation {
 public:
  static constexpr const char* kNoDate = "Beratungsdatum fehlt!";
  static constexpr const char* kEndedQuestion = "Mitgliedschaft beendet, Beratung dennoch erfassen ?";
  static constexpr const char* kNoProceeding = "Verfahrensnr. fehlt";
  static std::string unknownOffice(std::string_view code) { return "Beratungsstelle >" + std::string(code) + "< ist unbekannt."; }
  static std::string unknownAdviser(std::string_view code) { return "Berater >" + std::string(code) + "< ist unbekannt."; }

  // eigentum may be nullptr (the table is not there).
  static ConsultationDefaults defaults(xbase::WorkArea& beratung, xbase::WorkArea* eigentum, std::string_view cMitgnr);
  // The sort key IFELD: 10000000 / the date as the number yyyymmdd, minus
  // the seconds since midnight / 4000000000000, 12 places with 10 decimals:
  // later consultations come first, the same day's in the reverse order of
  // entry. (Seconds / 360000000000 would outweigh up to ten days: a
  // consultation entered in the evening would sort before the next week's.)
  static std::string sortKey(Date bdatum, int secondsSinceMidnight);
  // True when the membership ended before today: saving asks first.
  static bool askEnded(Date endem, Date today) { return !endem.isEmpty() && endem < today; }
  // The number of the member's consultations.
  static Result<int> count(xbase::WorkArea& beratung, std::string_view cMitgnr);
  // "Montag" … "Sonntag"; "" for the empty date.
  static std::string weekday(Date d);

  // Legal aid: the number of a new proceeding, the highest of the member's
  // numbers + 1 (a count + 1 would repeat a number after a deletion),
  // right-aligned in two places so that the order sorts by number.
  static Result<std::string> nextProceedingNumber(xbase::WorkArea& beihilfe, std::string_view cMitgnr);
  // The member's number of proceedings (written into its AKTENZ).
  static Result<int> proceedingCount(xbase::WorkArea& beihilfe, std::string_view cMitgnr);
  static Money totalCosts(Money fremdAnw, Money eigAnw, Money gericht, Money sonst) {
    return fremdAnw + eigAnw + gericht + sonst;
  }
};

}  // namespace zev::members
