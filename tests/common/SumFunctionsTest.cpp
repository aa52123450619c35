// What a member owes, as the member dialog and the runs add it up: the open
// amounts of the member record and of the insurance record, and the open
// service invoices.
#include <gtest/gtest.h>

#include <map>

#include "common/MemberTableFunctions.h"
#include "common/SumFunctions.h"
#include "SharedTablesFixture.h"

namespace zev::common {
namespace {

using test::SharedTablesTest;

class Sums : public SharedTablesTest {
 protected:
  // Appends a record with the given amounts (in cents) and text fields.
  void append(xbase::WorkArea& a, const std::map<std::string, int64_t>& amounts,
              const std::map<std::string, std::string>& texts = {}) {
    ZEV_ASSERT_OK(a.appendBlank());
    for (const auto& [f, cents] : amounts) ZEV_ASSERT_OK(a.putMoney(f, Money::fromCents(cents)));
    for (const auto& [f, t] : texts) ZEV_ASSERT_OK(a.putText(f, t));
    ZEV_ASSERT_OK(a.unlockAll());
  }
};

TEST_F(Sums, TheOpenTotalAddsEveryOpenAmountOfMemberAndInsurance) {
  struct Case {
    const char* what;
    std::map<std::string, int64_t> member;
    std::map<std::string, int64_t> insurance;  // empty: no insurance record
    int64_t total;
  } cases[] = {
      {"nothing open", {}, {}, 0},
      {"dues of this year", {{"OBTRG", 7200}}, {}, 7200},
      {"every member field",
       {{"OBTRG", 100}, {"OBTRG1", 200}, {"OBTRG2", 300}, {"OBTRG3", 400}, {"OBTRGNEXT", 500},
        {"OAUFNG", 1000}, {"OMAHNG", 150}, {"ONACHG1", 300}, {"ONACHG2", 1000}, {"OALLG", 2550}},
       {},
       6500},
      {"every premium field",
       {},
       {{"OPRM1", 3000}, {"OPRM2", 3000}, {"OPRM3", 100}, {"OPRM4", 1}, {"OPRMNEXT", 3000}},
       9101},
      {"a credit offsets a debt", {{"OBTRG", 7200}, {"OBTRG1", -2000}}, {{"OPRM1", -500}}, 4700},
      {"yearly amounts are no open amounts", {{"BTRG", 7200}, {"AUFNG", 1000}}, {{"PRM1", 3000}}, 0},
  };
  xbase::WorkArea& members = table("MITGLIED");
  xbase::WorkArea& insurance = table("RECHTSCH");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string nr = "10000" + std::to_string(10 + n++);
    append(members, c.member, {{"MITGNR", nr}});
    if (!c.insurance.empty()) append(insurance, c.insurance, {{"MITGNR", nr}});
    ZEV_ASSERT_OK(insurance.setOrder("IMIRECHT"));
    ZEV_ASSERT_OK(seekMemberNumber(insurance, nr));
    auto total = openAmountsTotal(members, insurance);
    ZEV_ASSERT_OK(total);
    EXPECT_EQ(*total, Money::fromCents(c.total));
    auto text = openAmountsText(members, insurance, nr);
    ZEV_ASSERT_OK(text);
    EXPECT_EQ(*text, amountPicture(Money::fromCents(c.total)));
  }
}

TEST_F(Sums, TheOpenPremiumsAloneAndTheirPicture) {
  xbase::WorkArea& insurance = table("RECHTSCH");
  append(insurance, {{"OPRM1", 3000}, {"OPRM2", 1250}, {"OPRMNEXT", 3000}}, {{"MITGNR", "1000042"}});
  ZEV_ASSERT_OK(insurance.goTop());
  EXPECT_EQ(*openPremiumsTotal(insurance), Money::fromCents(7250));
  EXPECT_EQ(amountPicture(Money::fromCents(7250)), "   72,50");
  EXPECT_EQ(amountPicture(Money::fromCents(-1250)), "  -12,50");
  EXPECT_EQ(amountPicture(Money::fromCents(12345678)), "123456,78");
}

TEST_F(Sums, OpenInvoicesOfOneMemberWhateverTheCurrentOrder) {
  xbase::WorkArea& invoices = table("RECHNUNG");
  append(invoices, {{"OBRUTTO", 11900}, {"OMAHN", 500}}, {{"MITGNR", "1000042"}, {"RENR", "R000002"}});
  append(invoices, {{"OBRUTTO", 5000}}, {{"MITGNR", "1000043"}, {"RENR", "R000001"}});
  append(invoices, {{"OBRUTTO", 2380}}, {{"MITGNR", "1000042"}, {"RENR", "R000003"}});
  append(invoices, {{"OBRUTTO", 999}}, {{"MITGNR", "10000421"}, {"RENR", "R000004"}});
  for (const char* order : {"IMIRECHN", "IRERECHN", ""}) {
    SCOPED_TRACE(order);
    ZEV_ASSERT_OK(invoices.setOrder(order));
    auto sum = invoiceTotal(invoices, "1000042");
    ZEV_ASSERT_OK(sum);
    EXPECT_EQ(*sum, Money::fromCents(14780));
    EXPECT_EQ(invoices.currentOrder() ? invoices.currentOrder()->tagName() : "", order);
  }
  EXPECT_EQ(*invoiceTotal(invoices, "1000099"), Money());
}

TEST_F(Sums, TheInvoiceTextKeepsTheTablesPosition) {
  xbase::WorkArea& invoices = table("RECHNUNG");
  EXPECT_EQ(*invoiceTotalText(invoices, "1000042"), "    0,00");
  append(invoices, {{"OBRUTTO", 11900}, {"OMAHN", 500}}, {{"MITGNR", "1000042"}, {"RENR", "R000002"}});
  append(invoices, {{"OBRUTTO", 5000}}, {{"MITGNR", "1000043"}, {"RENR", "R000001"}});
  ZEV_ASSERT_OK(invoices.setOrder("IRERECHN"));
  ZEV_ASSERT_OK(invoices.goTop());
  const uint32_t before = invoices.recNo();
  EXPECT_EQ(*invoiceTotalText(invoices, "1000042"), "  124,00");
  EXPECT_EQ(invoices.recNo(), before);
  EXPECT_EQ(invoices.currentOrder()->tagName(), "IRERECHN");
}

}  // namespace
}  // namespace zev::common
