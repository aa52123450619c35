// "Mitglieder zählen" of the association data dialog: the member counts of
// one mandant as of the current month, kept in its ZEVSTAM2 row for the
// statistics ("Mitgliedszahlen vom: ").
//
// A member counts when admitted by the end of the month and not gone before
// its first day. Insured members (ANZRS) are counted by their insurance
// alone, so a member who left last month still counts there while the
// insurance runs into this month. The average length of membership takes
// the members admitted before the accounting year, up to its first day or
// their end of membership.
//
//   MemberCountScope scope{.mandantPrefix = "", .today = today, .yearStart = jan1, ...};
//   auto counts = AssociationMemberCount::count(tables, scope, progress);
//   AssociationMemberCount::write(zevstam2, *counts, today);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Status.h"
#include "data/AssociationVariant.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::members {

struct MemberCounts {
  int64_t members = 0;          // ANZMITG
  int64_t debits = 0;           // ANZLS: active debit with an unblocked mandate
  int64_t insured = 0;          // ANZRS
  int64_t subscribers = 0;      // ANZABO: newspaper copies
  int64_t mailSubscribers = 0;  // ANZABOMAIL: of them by e-mail
  int64_t exempt = 0;           // ANZV: exempt from dues
  int64_t debtors = 0;          // ANZSCHULDN: in the debtor class
  int64_t owners = 0;           // ANZETUM: with owned properties (landlords)
  int64_t properties = 0;       // ANZOBJEKTE: their properties
  Decimal averageMonths;        // MONIVEREIN, one place
};

struct MemberCountScope {
  std::string mandantPrefix;  // members whose number begins with it; "" for all
  Date today;
  Date yearStart;             // 1 January of the accounting year JH1
  std::string debtorClass;    // ZEVSTAM1 BKLSCHULDN; "" when none
  data::AssociationVariant variant;
};

struct MemberCountTables {
  xbase::WorkArea* members = nullptr;     // MITGLIED
  xbase::WorkArea* insurance = nullptr;   // RECHTSCH
  xbase::WorkArea* banks = nullptr;       // MITGBANK
  xbase::WorkArea* properties = nullptr;  // EIGENTUM (landlords' variant; may be null)
};

// One line of the view "Mitgliedszahlen vom: ".
struct MemberCountRow {
  std::string folge, kind, count, share;
  friend bool operator==(const MemberCountRow&, const MemberCountRow&) = default;
};

class AssociationMemberCount {
 public:
  // Progress is told every 25 members; it returns false to stop the count,
  // which then ends Cancelled with "Zählen abgebrochen !".
  using Progress = std::function<bool(uint32_t done, uint32_t total)>;

  static Result<MemberCounts> count(const MemberCountTables& tables, const MemberCountScope& scope,
                                    const Progress& progress = {});
  // Writes the counts, MONIVEREIN and TAGDAT into the current ZEVSTAM2 row
  // (the caller holds its lock and commits).
  static Status write(xbase::WorkArea& zevstam2, const MemberCounts& counts, Date today);
  // The counts stored in the current ZEVSTAM2 row.
  static MemberCounts read(const xbase::WorkArea& zevstam2);
  // The lines of the count view: the kinds with their share of all members,
  // rows that are zero left out where they may be.
  static std::vector<MemberCountRow> viewRows(const MemberCounts& counts, Date yearStart, bool landlords);
  // The note when nobody was counted ("" otherwise).
  static std::string nobodyCounted(const MemberCounts& counts, const MemberCountScope& scope, bool severalMandants,
                                   const std::string& mandant);
};

}  // namespace zev::members
