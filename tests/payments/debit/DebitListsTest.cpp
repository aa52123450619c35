// The lists of a debit slot as the treasurer reads them: the bank list
// (one line per debit, premiums apart, by name or by amount, the work table
// the layout prints) and the returned debits with the state of the account.
#include <gtest/gtest.h>

#include "DebitFixture.h"
#include "payments/debit/BankList.h"
#include "payments/debit/DebitBooking.h"
#include "payments/debit/ReturnedDebitList.h"
#include "xbase/Environment.h"

namespace zev::test {
namespace {

using namespace payments::debit;

class DebitLists : public DebitTest {
 protected:
  // Quarterly 120.00 (60.00 now) with a dunning fee of 5.00; yearly 240.00
  // with premiums 48.00 + 12.00 of the year before; a one-off 96.00 quarterly.
  void addThreeMembers() {
    addDebitMember("1000001", eur(120), '4', 0, [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("NAME", "Zander"));
      ZEV_EXPECT_OK(a.putText("VNAME", "Ute"));
      ZEV_EXPECT_OK(a.putMoney("OMAHNG", eur(5)));
    });
    addDebitMember("1000002", eur(240), '1', 0, [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("NAME", "Böhm"));
      ZEV_EXPECT_OK(a.putText("VNAME", "Jörg"));
    });
    addDebitMember("1000003", eur(96), '4', 2, [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("NAME", "Adler"));
      ZEV_EXPECT_OK(a.putText("VNAME", ""));
    });
    append("RECHTSCH", [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("MITGNR", "1000002"));
      ZEV_EXPECT_OK(a.putMoney("PRM1", eur(48)));
      ZEV_EXPECT_OK(a.putMoney("OPRM1", eur(48)));
      ZEV_EXPECT_OK(a.putMoney("OPRM2", eur(12)));
    });
  }
};

TEST_F(DebitLists, TheBankListByNameAndByAmountWithThePremiumsApart) {
  addThreeMembers();
  ASSERT_TRUE(createRun(request()).filesWritten);
  auto t = tables();
  struct Case {
    BankListOrder order;
    std::vector<std::string> members;
  } cases[] = {{BankListOrder::ByName, {"1000003", "1000002", "1000001"}},
               {BankListOrder::ByAmount, {"1000003", "1000001", "1000002"}}};
  for (const Case& c : cases) {
    auto lines = BankList::lines(t, "", "A", c.order);
    ASSERT_TRUE(lines.isOk()) << lines.status().message();
    std::vector<std::string> got;
    for (const auto& l : *lines) got.push_back(l.memberNumber);
    EXPECT_EQ(got, c.members);
  }
  auto lines = *BankList::lines(t, "", "A", BankListOrder::ByName);
  // Adler: 96.00 less two quarters = 48.00; Böhm: dues 240.00 and the premiums 60.00 apart;
  // Zander: 60.00 dues and the dunning fee.
  EXPECT_EQ(lines[0].name, "Adler");
  EXPECT_EQ(lines[0].debit, eur(48));
  EXPECT_EQ(lines[1].name, "Böhm, Jörg");
  EXPECT_EQ(lines[1].debit, eur(240));
  EXPECT_EQ(lines[1].premiums, eur(60));
  EXPECT_EQ(lines[2].name, "Zander, Ute");
  EXPECT_EQ(lines[2].debit, eur(65));
  EXPECT_EQ(lines[2].holder, "Mitglied 1000001");
  EXPECT_EQ(lines[2].created, today);
  // Another slot, or another mandant, has nothing.
  EXPECT_TRUE(BankList::lines(t, "", "B", BankListOrder::ByName)->empty());
  EXPECT_TRUE(BankList::lines(t, "2", "A", BankListOrder::ByName)->empty());
  // A stop while reading.
  auto stopped = BankList::lines(t, "", "A", BankListOrder::ByName, [] { return true; });
  EXPECT_EQ(stopped.status().message(), "Bankliste abgebrochen !");

  // The work table the layout prints, in the order of the lines.
  const auto file = dir.path() / "BANKLIDE.DBF";
  ZEV_ASSERT_OK(BankList::write(session, file, lines, "12 "));
  xbase::Environment env;
  auto area = env.open(file);
  ASSERT_TRUE(area.isOk()) << area.status().message();
  xbase::WorkArea& w = **area;
  std::vector<std::string> rows;
  for (Status s = w.goTop(); s.isOk() && !w.eof(); s = w.skip(1))
    rows.push_back(std::string(trim(w.getText("MITGLIED").valueOr(""))) + " " +
                   std::string(trim(w.getText("NAM01").valueOr(""))) + " " + w.getRaw("SUMMELS").valueOr("") + " " +
                   w.getRaw("SUMMERSV").valueOr("") + " " + w.getText("KEYKONTO").valueOr(""));
  EXPECT_EQ(rows, (std::vector<std::string>{"1000003 Adler    48.00     0.00 12 LS",
                                            "1000002 Böhm, Jörg   240.00    60.00 12 LS",
                                            "1000001 Zander, Ute    65.00     0.00 12 LS"}));
}

TEST_F(DebitLists, TheReturnedDebitsWithTheStateOfTheAccount) {
  addThreeMembers();
  ASSERT_TRUE(createRun(request()).filesWritten);
  auto t = tables();
  BookingRequest b;
  b.slot = "A";
  b.bookingDate = d(2026, 4, 3);
  b.clerk = "ab";
  b.text = debitBookingText(2, 2026);
  ASSERT_TRUE(bookDebits(t, ui, b).isOk());
  ASSERT_TRUE(recordReturnedDebit(t, {"", "A", "12", "1000001", '1', eur(4), "01", 'S', "17"}).isOk());
  ASSERT_TRUE(recordReturnedDebit(t, {"", "A", "12", "1000002", '2', eur(3), "01", ' ', "17"}).isOk());
  for (bool alphabetical : {false, true}) {
    auto lines = ReturnedDebitList::lines(t, "", alphabetical);
    ASSERT_TRUE(lines.isOk()) << lines.status().message();
    ASSERT_EQ(lines->size(), 2u);
    const auto& first = (*lines)[0];
    EXPECT_EQ(first.memberNumber, alphabetical ? "1000002" : "1000001");
    EXPECT_EQ(first.name, alphabetical ? "Böhm, Jörg" : "Zander, Ute");
    EXPECT_EQ(first.state, "gebucht");
    EXPECT_EQ(first.action, alphabetical ? "bleibt aktiv" : "sperren");
    EXPECT_EQ(first.fee, alphabetical ? eur(3) : eur(4));
  }
  // The words of the list for each state of the bank record and each action.
  struct Word {
    bool bank;
    const char* kzls;
    const char* state;
  } words[] = {{true, "B", "gebucht"}, {true, "R", "Rück-LS"}, {true, "", "gültig"},
               {true, "L", "gültig"},  {true, "X", "?"},       {false, "", "gelöscht"}};
  for (const Word& w : words) EXPECT_EQ(ReturnedDebitList::stateWord(w.bank, w.kzls), w.state) << w.kzls;
  EXPECT_EQ(ReturnedDebitList::actionWord("S"), "sperren");
  EXPECT_EQ(ReturnedDebitList::actionWord("L"), "löschen");
  EXPECT_EQ(ReturnedDebitList::actionWord(""), "bleibt aktiv");
  EXPECT_EQ(ReturnedDebitList::actionWord("Q"), "?");
}

}  // namespace
}  // namespace zev::test
