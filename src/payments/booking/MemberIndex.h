// The members as the statement matching looks at them, held in memory for
// one import: number, name, name keys, whether the member pays by direct
// debit, and the IBANs of the members' bank records (for returned debits).
// Built once from `MITGLIED` (and `MITGBANK`), so that matching thousands of
// statement entries does not walk the tables again for every entry.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments::booking {

struct MemberInfo {
  std::string number;
  std::string name;       // NAME
  std::string firstName;  // VNAME
  std::string nameKey;     // KEYNAME: the search key of name + first name
  std::string surnameKey;  // the search key of the name alone
  bool directDebit = false;  // LASTS
};

class MemberIndex {
 public:
  // Reads every member of the table (deleted records left out), and with a
  // bank table the IBANs of the bank records.
  static Result<MemberIndex> load(xbase::WorkArea& mitglied, xbase::WorkArea* mitgbank = nullptr);

  void add(MemberInfo member);
  void addAccount(const std::string& iban, const std::string& memberNumber);

  const MemberInfo* byNumber(const std::string& number) const;
  // Members whose name key is exactly `key`.
  std::vector<const MemberInfo*> byNameKey(const std::string& key) const;
  // Members whose bank record holds the IBAN (blanks and case aside).
  std::vector<std::string> byAccount(const std::string& iban) const;
  size_t size() const { return members_.size(); }

 private:
  std::vector<MemberInfo> members_;
  std::unordered_map<std::string, size_t> byNumber_;
  std::unordered_multimap<std::string, size_t> byKey_;
  std::unordered_multimap<std::string, std::string> byIban_;
};

// An IBAN without blanks, in capitals.
std::string compactIban(const std::string& iban);

}  // namespace zev::payments::booking
