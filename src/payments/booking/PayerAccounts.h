// The payer accounts remembered for members (table `ZAHLERKT`): when the
// treasurer assigns a statement entry to a member by hand, the payer's IBAN
// and name are kept for that member, and the next statement's entries from
// that account are assigned to the member before any other rule is tried.
// The list of remembered pairs can be viewed and pairs removed.
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments::booking {

struct RememberedPayer {
  uint32_t recNo = 0;
  std::string memberNumber;
  std::string iban;       // compact, capitals
  std::string payerName;  // AUFTRGEBER
  Date created;
  std::string clerk;
};

class PayerAccounts {
 public:
  static Result<PayerAccounts> load(xbase::WorkArea& zahlerkt);

  // The members remembered for an IBAN (usually one; a couple paying from
  // one account for two memberships gives two).
  std::vector<std::string> membersOf(const std::string& iban) const;
  const std::vector<RememberedPayer>& all() const { return payers_; }

  // Keeps the pair (the name and date are renewed when the pair is known).
  // An entry without IBAN is not remembered: false.
  static Result<bool> remember(xbase::WorkArea& zahlerkt, const RememberedPayer& payer);
  // Removes the remembered pair of that record.
  static Status forget(xbase::WorkArea& zahlerkt, uint32_t recNo);

 private:
  std::vector<RememberedPayer> payers_;
};

}  // namespace zev::payments::booking
