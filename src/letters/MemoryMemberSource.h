// A member's data held in memory, for callers that have the values already
// (an import, a preview of a text block, tests):
//
//   MemoryMemberSource m;
//   m.set("MITGLIED", "MITGNR", "1000042").set("MITGLIED", "NAME", "Muster")
//    .set("MITGLIED", "OBTRG", Money::fromCents(7250).toDecimal())
//    .set("MIPERSON", "NAME2", "Muster")
//    .addLookup("ANRD", "1", "Herrn");
//
// A table has a record as soon as one of its fields is set (or addRecord
// names it). A field that was never set reads as empty text, whether the
// table has a record or not. Texts are UTF-8.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/Money.h"
#include "letters/MemberSource.h"

namespace zev::letters {

class MemoryMemberSource : public MemberSource {
 public:
  // Sets a field: text is type 'C', a Decimal 'N', a Date 'D', a bool 'L'.
  MemoryMemberSource& set(std::string_view table, std::string_view name, xbase::FieldValue value);
  MemoryMemberSource& set(std::string_view table, std::string_view name, Money amount) {
    return set(table, name, amount.toDecimal());
  }
  // Sets a field with an explicit type ('M' for a memo, or a foreign type).
  MemoryMemberSource& setTyped(std::string_view table, std::string_view name, FieldData data);
  MemoryMemberSource& addRecord(std::string_view table);
  MemoryMemberSource& removeRecord(std::string_view table);
  // A TABELLE row of a type and a code.
  MemoryMemberSource& addLookup(std::string_view type, std::string_view code, std::string text,
                                std::string extra = {});

  bool hasRecord(std::string_view table) const override;
  Result<FieldData> field(std::string_view table, std::string_view name) const override;
  Result<std::optional<LookupRow>> lookup(std::string_view type, std::string_view code) const override;

 private:
  std::set<std::string, std::less<>> records_;
  std::map<std::string, FieldData, std::less<>> fields_;     // "TABLE->FIELD"
  std::map<std::string, LookupRow, std::less<>> lookups_;    // type + "|" + code
};

}  // namespace zev::letters
