// The reference number on the payment slip: every member number the
// register can hold gets 13 digits with a check digit, or is refused with
// the message the run shows.
#include <gtest/gtest.h>

#include "payments/dunning/PaymentReference.h"

namespace zev::payments {
namespace {

TEST(PaymentReference, MemberNumbersOfEveryLengthGetThirteenDigits) {
  struct Case {
    const char* member;
    const char* twelve;  // the digits before the check digit; "" when refused
  };
  const Case cases[] = {
      {"4711", "100000004711"},
      {"  4711  ", "100000004711"},  // the blanks of the 12-place field do not count
      {"1", "100000000001"},
      {"12345678901", "112345678901"},
      {"123456789012", "123456789012"},
      {"A", "100000000065"},  // "A" is character 65
      {"A1000042", "100651000042"},
      {"1234567890A", "123456789065"},
      {"a123", "100000097123"},  // "a" is 97, two digits as well
      {"AB12", ""},              // two letters
      {"1A2B", ""},
      {"A23456789012", ""},  // 12 places with a letter make 13 digits before the check digit
      {"Ä123", ""},          // no two-digit character code
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    Result<std::string> r = paymentReference(c.member);
    if (std::string(c.twelve).empty()) {
      EXPECT_FALSE(r.isOk()) << *r;
      continue;
    }
    ASSERT_TRUE(r.isOk()) << r.status().message();
    EXPECT_EQ(r->size(), 13u);
    EXPECT_EQ(r->substr(0, 12), c.twelve);
    EXPECT_TRUE(isPaymentReference(*r));
  }
}

TEST(PaymentReference, TheReferenceOfMember4711EndsInTheCheckDigit2) {
  EXPECT_EQ(*paymentReference("4711"), "1000000047112");
  EXPECT_EQ(mod1110CheckDigit("100000004711"), 2);
}

TEST(PaymentReference, ARefusedMemberIsNamedInTheMessage) {
  Result<std::string> r = paymentReference("AB12");
  ASSERT_FALSE(r.isOk());
  EXPECT_EQ(r.status().message(), "Referenz-Nr. für Mitglied >AB12< nicht bildbar");
}

// A transfer with one digit mistyped does not match another member's
// reference.
TEST(PaymentReference, AMistypedDigitIsNoticed) {
  for (const char* member : {"1000042", "4711", "A12345"}) {
    const std::string ref = *paymentReference(member);
    for (size_t i = 0; i < 13; ++i) {
      for (char d = '0'; d <= '9'; ++d) {
        if (d == ref[i]) continue;
        std::string typo = ref;
        typo[i] = d;
        EXPECT_FALSE(isPaymentReference(typo)) << typo;
      }
    }
  }
}

}  // namespace
}  // namespace zev::payments
