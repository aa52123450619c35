// Assigns a credit of a bank statement to a member. First a payer account
// remembered for exactly one member; then the rules a to g, the first that
// succeeds wins:
//   a  the start of the remittance as member number (with a letter picture
//      a leading "0" is also tried as "O" and "8" as "B");
//   b  a 13-digit reference number starting at the first "1000" of the
//      first remittance line, found among the expected payments;
//   c  the reference after "SVWZ+" (blanks removed), 13 digits from the
//      first digit, found among the expected payments;
//   d  the same after "EREF+";
//   e  every 13-character group without blank starting with a digit found
//      among the expected payments; a group not found is read as a
//      reference without its check digit, its rightmost digits (as many as
//      the member-number picture) as the member number, accepted when that
//      member's name key begins with the payer's key;
//   f  a member number in the remittance whose member's surname key is
//      contained in the payer's key;
//   g  the payer's key equal to a member's name key, or the payer name with
//      its first word moved to the end.
// A rule that finds two members for one key gives nothing (a wrong match is
// worse than an open entry). Every match says which rule made it.
#pragma once

#include <optional>
#include <string>

#include "base/Status.h"
#include "payments/booking/ExpectedPayments.h"
#include "payments/booking/MemberIndex.h"
#include "payments/booking/PayerAccounts.h"
#include "payments/statements/StatementEntry.h"

namespace zev::payments::booking {

// The rule that made a match: 'a' … 'g', 'K' a remembered payer account,
// 'H' assigned by hand, ' ' none.
struct PaymentMatch {
  std::string memberNumber;  // empty: no member found
  char rule = ' ';
  std::optional<ExpectedPayment> expected;  // found through its reference, or the member's
  bool matched() const { return !memberNumber.empty(); }
};

// "Konto gemerkt", "Mitgl.Nr. im Verwendungszweck" … for the grid and the protocol.
std::string ruleText(char rule);

class PaymentMatcher {
 public:
  PaymentMatcher(const MemberIndex& members, const PayerAccounts& payers, const ExpectedPaymentLookup& expected,
                 std::string memberPicture);

  Result<PaymentMatch> match(const statements::StatementEntry& entry) const;

  // The number of a member that `text` begins with, by rule a; "" for none.
  std::string memberAtStart(const std::string& text) const;

 private:
  Result<std::optional<ExpectedPayment>> byReference(const std::string& reference) const;
  std::string referenceAfter(const std::string& compact, const std::string& keyword) const;
  std::string memberOfReferenceWithoutCheckDigit(const std::string& group, const std::string& payerKey) const;
  std::string memberInText(const std::string& text, const std::string& payerKey) const;
  std::string memberByName(const std::string& payerName) const;
  bool pictureStartsWithLetter() const;

  const MemberIndex& members_;
  const PayerAccounts& payers_;
  const ExpectedPaymentLookup& expected_;
  std::string picture_;
  size_t width_;
};

}  // namespace zev::payments::booking
