// The register of legal-advice files (table RBRAKTE, window DIALOG_15
// "Rechtsberatung"): the member record mirrors the register in AKTENZ.
//
//   if (auto s = AdviceFile::checkSave(aktenz); !s.isOk()) notice(s.message());
//   Status s = AdviceFile::afterSave(mitglied, rbrakte, record, clerk, today);
//   Status d = AdviceFile::afterDelete(mitglied, rbrakte, nr);
//   auto due = AdviceFile::dueOn(rbrakte, today);   // the resubmission list
//
// Saving stamps the file and sets the member's AKTENZ to its reference;
// deleting sets it to the reference of the member's first remaining file
// (blank when none is left).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct AdviceResubmission {
  std::string rbname, mitgnr, aktenz;
  Date wvorlage;
  uint32_t record = 0;
};

struct AdviceResubmissions {
  std::vector<AdviceResubmission> files;
  bool more = false;  // more than kMaxResubmissions were due: "Mehr als 2000 Termine zur Wiedervorlage."
};

class AdviceFile {
 public:
  static constexpr const char* kNoReference = "Aktenzeichen fehlt";
  static constexpr const char* kLockedText = "Rechtsberater--Datensatz bereits gesperrt. ";
  static constexpr const char* kTooMany = "Mehr als 2000 Termine zur Wiedervorlage.";
  static constexpr size_t kMaxResubmissions = 2000;
  static std::string vanishedText(std::string_view cMitgnr);
  // The opponent's caption: the landlord for tenants, the tenant for landlords.
  static std::string opponentCaption(bool lMieter);

  static Status checkSave(std::string_view aktenz);
  // record: the RBRAKTE record just written.
  static Status afterSave(xbase::WorkArea& mitglied, xbase::WorkArea& rbrakte, uint32_t record,
                          std::string_view clerk, Date today);
  static Status afterDelete(xbase::WorkArea& mitglied, xbase::WorkArea& rbrakte, std::string_view cMitgnr);
  // The files whose resubmission date is `day` (order IWVORBRA).
  static Result<AdviceResubmissions> dueOn(xbase::WorkArea& rbrakte, Date day);
  // The address of the disputed flat proposed from the member:
  // "<street>, <postcode> <town>".
  static std::string flatAddress(const xbase::WorkArea& mitglied);
};

}  // namespace zev::members
