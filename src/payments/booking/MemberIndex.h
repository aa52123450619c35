// The members as the statement matching looks at them: number, name, name
// keys, whether the member pays by direct debit, and the IBANs of the
// members' bank records (for returned debits).
// Either read whole from `MITGLIED` (and `MITGBANK`), or looked up as the
// matching asks: a member number through order `IMITGNR`, a name key through
// `IKEYNAME`, each answer kept for the rest of the import. The bank records
// have no order by IBAN; they are read once, at the first question by
// account (a statement without returned debits never reads them).
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
  // Reads nothing yet: members are looked up in the tables when asked for.
  // The tables' orders change while the index is used.
  static Result<MemberIndex> lookingUp(xbase::WorkArea& mitglied, xbase::WorkArea* mitgbank = nullptr);

  // The index for a statement of `entries` entries: looked up for the
  // usual statement; read whole when the statement is so large against the
  // member table (more than one entry per fifteen members) that reading
  // every member once costs less than looking members up.
  static Result<MemberIndex> forStatement(xbase::WorkArea& mitglied, xbase::WorkArea* mitgbank, size_t entries);

  // The first error met while looking members up (a lookup that fails
  // answers "no member"; the caller stops on this).
  const Status& lookupStatus() const { return lookupStatus_; }

  void add(MemberInfo member);
  void addAccount(const std::string& iban, const std::string& memberNumber);

  const MemberInfo* byNumber(const std::string& number) const;
  // Members whose name key is exactly `key`.
  std::vector<const MemberInfo*> byNameKey(const std::string& key) const;
  // Members whose bank record holds the IBAN (blanks and case aside).
  std::vector<std::string> byAccount(const std::string& iban) const;
  // The members known so far (all of them after load()).
  size_t size() const { return members_.size(); }

 private:
  struct Fields {
    int number = -1, name = -1, firstName = -1, lasts = -1, keyName = -1;
  };
  static Result<Fields> fieldsOf(xbase::WorkArea& mitglied);
  // The member of the current record; an empty number for a deleted one.
  static Result<MemberInfo> readMember(xbase::WorkArea& mitglied, const Fields& f);
  Status readAccounts(xbase::WorkArea& mitgbank) const;
  void insert(MemberInfo member) const;
  void insertAccount(const std::string& iban, const std::string& memberNumber) const;
  Status fetchNumber(const std::string& number) const;
  Status fetchNameKey(const std::string& key) const;
  void keep(const Status& s) const;

  // Mutable: a lookup fills in what it read, which changes no answer.
  mutable std::deque<MemberInfo> members_;
  mutable std::unordered_map<std::string, size_t> byNumber_;
  mutable std::unordered_multimap<std::string, size_t> byKey_;
  mutable std::unordered_multimap<std::string, std::string> byIban_;
  // With tables to look up in: what was asked for already.
  xbase::WorkArea* mitglied_ = nullptr;
  xbase::WorkArea* mitgbank_ = nullptr;
  Fields fields_;
  int numberOrder_ = 0, keyOrder_ = 0;
  size_t keyWidth_ = 0;
  mutable std::unordered_set<std::string> numbersAsked_, keysAsked_;
  mutable bool accountsRead_ = true;
  mutable Status lookupStatus_;
};

// An IBAN without blanks, in capitals.
std::string compactIban(const std::string& iban);

}  // namespace zev::payments::booking
