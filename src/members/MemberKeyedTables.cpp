#include "members/MemberKeyedTables.h"

#include <algorithm>
#include <set>

#include "base/StringUtil.h"

namespace zev::members {

bool MemberKeyedTables::leadsWithMemberNumber(std::string_view key) {
  std::string k = toUpperAscii(trim(key));
  k.erase(std::remove(k.begin(), k.end(), ' '), k.end());
  if (k.rfind("MITGNR", 0) != 0) return false;
  return k.size() == 6 || k[6] == '+';
}

bool MemberKeyedTables::neverCascaded(std::string_view table) {
  return table == "MITGLIED" || table == "MITGVERW" || table == "VERMIETR";
}

const std::vector<std::string>& MemberKeyedTables::cascadeSequence() {
  static const std::vector<std::string> sequence{
      "MIPERSON", "MITGBANK", "RECHTSCH", "RBRAKTE", "BEIHILFE", "MAHNB",    "WVORLAGE",
      "EIGENTUM", "JOURNAL",  "RECHNUNG", "REJOURNL", "REPOSTEN", "ANLAGE",  "BERATUNG",
      "ADRNEU",   "ADROLD",   "BANKOLD",  "MKTOLS02", "BNKOLD02", "HISTORIE"};
  return sequence;
}

std::vector<MemberKeyedTable> MemberKeyedTables::fromCatalogue(const std::vector<data::AIndexRow>& rows) {
  // The first catalogued tag of each table is its main order (the rows come
  // in catalogue-key order: group, table, sequence of the tag).
  std::vector<MemberKeyedTable> found;
  std::set<std::string> seen;
  for (const auto& row : rows) {
    std::string table = data::IndexCatalogue::tableOf(row.cTable);
    if (trim(row.cTag).empty() || seen.count(table)) continue;
    seen.insert(table);
    if (neverCascaded(table) || !leadsWithMemberNumber(data::IndexCatalogue::withoutUnique(row.cKey))) continue;
    found.push_back({table, toUpperAscii(trim(row.cTag))});
  }
  const auto& sequence = cascadeSequence();
  auto rank = [&](const MemberKeyedTable& t) {
    auto it = std::find(sequence.begin(), sequence.end(), t.table);
    return static_cast<size_t>(it - sequence.begin());
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const MemberKeyedTable& a, const MemberKeyedTable& b) { return rank(a) < rank(b); });
  return found;
}

std::vector<MemberKeyedTable> MemberKeyedTables::fromSchema(const data::DataSetSchema& schema) {
  std::vector<data::AIndexRow> rows;
  for (const auto& r : schema.catalogueRows()) rows.push_back({r.database, r.indexFile, toUpperAscii(r.index)});
  return fromCatalogue(rows);
}

}  // namespace zev::members
