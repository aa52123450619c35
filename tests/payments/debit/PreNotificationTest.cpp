// The treasurer announces only the debits that differ from the last one a
// member paid: after a booked first quarter, the second quarter's run lists
// the member whose dues went up, the one with a new account, and the new
// member, but not the member whose debit repeats.
#include <gtest/gtest.h>

#include "DebitFixture.h"
#include "payments/debit/DebitBooking.h"
#include "payments/debit/PreNotification.h"

namespace zev::test {
namespace {

using namespace payments::debit;

class PreNotifications : public DebitTest {};

TEST_F(PreNotifications, OnlyTheDebitsThatChangedSinceTheLastOneAreListed) {
  for (const char* nr : {"1000001", "1000002", "1000003"}) addDebitMember(nr, eur(120), '4');
  DebitRunRequest q1 = request();
  q1.settings.quarter = 1;
  q1.preNotification = true;
  DebitRunResult first = createRun(q1);
  ASSERT_TRUE(first.filesWritten) << first.message;
  EXPECT_EQ(first.toNotify.size(), 3u) << "every first debit is announced";
  EXPECT_EQ(first.toNotify[0].reason, "erste Lastschrift");
  auto t = tables();
  BookingRequest b;
  b.slot = "A";
  b.bookingDate = d(2026, 1, 2);
  b.clerk = "ab";
  b.text = debitBookingText(1, 2026);
  ASSERT_TRUE(bookDebits(t, ui, b).isOk());

  // 1000001 owes 40.00 more, 1000002 pays from a new account, 1000004 joins.
  xbase::WorkArea& m = table("MITGLIED");
  seekMember(m, "1000001");
  ZEV_ASSERT_OK(m.lockCurrent(true));
  ZEV_ASSERT_OK(m.putMoney("OBTRG", m.getMoney("OBTRG").valueOr(Money()) + eur(40)));
  ZEV_ASSERT_OK(m.commit());
  ZEV_ASSERT_OK(m.unlockAll());
  xbase::WorkArea& bank = table("MITGBANK");
  seekMember(bank, "1000002");
  ZEV_ASSERT_OK(bank.lockCurrent(true));
  ZEV_ASSERT_OK(bank.putText("IBANNR", payments::makeIban("37040044", "532013000").valueOr("")));
  ZEV_ASSERT_OK(bank.commit());
  ZEV_ASSERT_OK(bank.unlockAll());
  addDebitMember("1000004", eur(120), '4');

  DebitRunRequest q2 = request();
  q2.preNotification = true;
  DebitRunResult second = createRun(q2);
  ASSERT_TRUE(second.filesWritten) << second.message;
  EXPECT_EQ(second.debits, 4);
  std::map<std::string, std::string> got;
  for (const auto& n : second.toNotify) got[n.memberNumber] = n.reason;
  EXPECT_EQ(got, (std::map<std::string, std::string>{{"1000001", "Betrag 70,00 EUR statt 30,00 EUR"},
                                                      {"1000002", "Mandat/Konto geändert"},
                                                      {"1000004", "erste Lastschrift"}}));
  EXPECT_NE(second.message.find("Vorabankündigung nötig: 3 von 4 Lastschriften"), std::string::npos)
      << second.message;

  // Without the box nothing is listed.
  DebitRunRequest plain = request();
  plain.slot = "B";
  EXPECT_TRUE(createRun(plain).toNotify.empty());
}

TEST_F(PreNotifications, AMandateSignedAfterTheLastDebitIsANewMandate) {
  PreviousDebit last{d(2026, 1, 2), eur(30), "DE89370400440532013000", "001"};
  struct Case {
    const char* iban;
    const char* sequence;
    Date signedOn;
    Money amount;
    const char* reason;
  } cases[] = {
      {"DE89370400440532013000", "001", d(2025, 1, 15), eur(30), ""},
      {"DE89370400440532013000", "001", d(2026, 2, 1), eur(30), "Mandat/Konto geändert"},
      {"DE89370400440532013000", "002", d(2025, 1, 15), eur(30), "Mandat/Konto geändert"},
      {"DE62370400440532013001", "001", d(2025, 1, 15), eur(30), "Mandat/Konto geändert"},
      {"DE89370400440532013000", "001", Date(), eur(30.5), "Betrag 30,50 EUR statt 30,00 EUR"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreNotification::reason(&last, c.amount, c.iban, c.sequence, c.signedOn), c.reason) << c.reason;
  EXPECT_EQ(PreNotification::reason(nullptr, eur(30), "DE89370400440532013000", "001", Date()), "erste Lastschrift");
}

}  // namespace
}  // namespace zev::test
