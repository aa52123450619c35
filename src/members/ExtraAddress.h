// The separate mailing address of a member (table EXTRAADR, orders
// IMIEXTRA on MITGNR and INAEXTRA on NAME; window EXTRA_ANSCHRIFT,
// template EXTRA_ADRESSE): one per member, kind MNDTFOLGE "MG". Letters use
// it instead of the member's address when the member's POSTF is set.
//
//   Status s = ExtraAddress::checkSave(extraadr, mitglied, nr, entry, lUpd, record);
//   if (!s.isOk()) notice(s.message());
//
// Saving needs the right to change data ("Nicht berechtigt!"), street and
// town ("Anschrift unvollständig!") and the member ("Mitglied <number>
// bereits gelöscht!"); a second address for the same member is refused
// ("Es ist nur eine extra Anschrift je Mitglied vorgesehen.").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct ExtraAddressEntry {
  std::string strasse, ort;
};

class ExtraAddress {
 public:
  static constexpr const char* kKind = "MG";
  static constexpr const char* kNoRight = "Nicht berechtigt!";
  static constexpr const char* kIncomplete = "Anschrift unvollständig!";
  static constexpr const char* kOnlyOne = "Es ist nur eine extra Anschrift je Mitglied vorgesehen.";

  // record: the EXTRAADR record being changed (0 for a new one). The
  // orders and records of both tables are restored.
  static Status checkSave(xbase::WorkArea& extraadr, xbase::WorkArea& mitglied, std::string_view cMitgnr,
                          const ExtraAddressEntry& e, bool lUpd, uint32_t record);
  // The record number of the member's separate address, 0 when none.
  static Result<uint32_t> recordOf(xbase::WorkArea& extraadr, std::string_view cMitgnr);
};

}  // namespace zev::members
