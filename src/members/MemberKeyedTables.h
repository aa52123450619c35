// Which tables hold records of a member, found from the table catalogue
// rather than from a list written here: every catalogued table whose first
// index order (its main order) leads with MITGNR. Two are left out on
// purpose: MITGVERW (notes on members, kept when a member goes; its main
// order is the note number anyway) and VERMIETR (the shared landlord
// register, keyed by the landlord's number, never by a member's). The member
// table MITGLIED itself is not a dependent table.
//
// The sequence: the tables the delete cascade names come first in its
// order (MIPERSON, MITGBANK, RECHTSCH, RBRAKTE, MAHNB, WVORLAGE, EIGENTUM,
// JOURNAL, RECHNUNG, REJOURNL, REPOSTEN, ANLAGE, BERATUNG, ADRNEU, ADROLD,
// BANKOLD, MKTOLS02, BNKOLD02, HISTORIE), then every other member-keyed
// table in catalogue order.
//
//   auto tables = MemberKeyedTables::fromCatalogue(app.AINDEXALL);
//   auto same   = MemberKeyedTables::fromSchema(schema);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataSetSchema.h"
#include "data/IndexCatalogue.h"

namespace zev::members {

struct MemberKeyedTable {
  std::string table;  // upper case, without ".DBF"
  std::string tag;    // its main order, leading with MITGNR
  friend bool operator==(const MemberKeyedTable&, const MemberKeyedTable&) = default;
};

class MemberKeyedTables {
 public:
  // From the catalogue rows as the program reads them (AINDEXALL).
  static std::vector<MemberKeyedTable> fromCatalogue(const std::vector<data::AIndexRow>& rows);
  // From the data-set template (its catalogue rows).
  static std::vector<MemberKeyedTable> fromSchema(const data::DataSetSchema& schema);

  // Whether a key expression leads with the member number ("MITGNR" alone
  // or followed by "+").
  static bool leadsWithMemberNumber(std::string_view key);
  // The tables a member's deletion never touches: MITGLIED, MITGVERW, VERMIETR.
  static bool neverCascaded(std::string_view table);
  // The cascade's own sequence of the tables it names.
  static const std::vector<std::string>& cascadeSequence();
};

}  // namespace zev::members
