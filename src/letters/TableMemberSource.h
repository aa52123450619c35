// A member's data read from the open tables: the member record in MITGLIED
// and the member's rows in the related tables (MIPERSON, RECHTSCH, MITGBANK,
// MKTOLS02, EXTRAADR, RBRAKTE, JOURNAL; each optional), positioned on the
// member, and TABELLE for the address forms and country names.
//
//   MemberAreas areas;
//   areas.mitglied = &mitglied;   // the caller opens the tables (shared)
//   areas.miperson = &miperson; ...
//   TableMemberSource source(areas);
//   auto found = source.seekMember("1000042");   // or: move MITGLIED yourself,
//   ...                                           // then positionRelated()
//
// Each related table is searched in its order keyed by the member number
// (MITGNR first in the key; a member's first row, which for JOURNAL is the
// newest booking); the table's current order is left as it was, its record
// pointer stands on the member's row (or at the end). When MITGLIED or a
// related table has been moved since (the caller walked on, or used a table
// for something else), the next read positions them anew, so a letter never
// shows the rows of another member. Fields are read from
// the current records through the field accessors, which convert the
// tables' CP850 to UTF-8. TABELLE rows are remembered for the life of the
// source (a run).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "letters/MemberSource.h"
#include "xbase/WorkArea.h"

namespace zev::letters {

struct MemberAreas {
  xbase::WorkArea* mitglied = nullptr;  // required
  xbase::WorkArea* miperson = nullptr;
  xbase::WorkArea* rechtsch = nullptr;
  xbase::WorkArea* mitgbank = nullptr;
  xbase::WorkArea* mktols02 = nullptr;
  xbase::WorkArea* extraadr = nullptr;
  xbase::WorkArea* rbrakte = nullptr;
  xbase::WorkArea* journal = nullptr;
  xbase::WorkArea* tabelle = nullptr;
};

class TableMemberSource : public MemberSource {
 public:
  explicit TableMemberSource(const MemberAreas& areas);

  // Finds the member in MITGLIED (order keyed by the member number; the
  // current order stays) and positions the related tables. False when there
  // is no such member (the related tables then show no rows).
  Result<bool> seekMember(std::string_view mitgnr);
  // Positions the related tables on the member MITGLIED stands on (the
  // reads do it themselves when MITGLIED has moved; this reports errors at
  // once).
  Status positionRelated();

  bool hasRecord(std::string_view table) const override;
  Result<FieldData> field(std::string_view table, std::string_view name) const override;
  Result<std::optional<LookupRow>> lookup(std::string_view type, std::string_view code) const override;

 private:
  struct Related {
    std::string table;
    xbase::WorkArea* area;
    bool found = false;
    uint32_t recNo = 0;  // the record it was positioned on
  };
  const Related* find(std::string_view table) const;
  static uint32_t standsOn(const xbase::WorkArea& area);
  // MITGLIED or a related table is no longer where the last positioning left it.
  bool moved() const;
  Status reposition() const;

  xbase::WorkArea* tabelle_;
  mutable std::vector<Related> tables_;  // MITGLIED first
  mutable bool positioned_ = false;
  mutable std::map<std::string, std::optional<LookupRow>, std::less<>> lookups_;
};

}  // namespace zev::letters
