// The treasurer imports the bank's statement: every credit is assigned to a
// member by the first rule that finds one (and the row says which), debits
// keep their sign, codes of no member payment stay out, and a statement
// read before is recognised by its own identity.
#include <gtest/gtest.h>

#include "StatementBookingFixture.h"

namespace zev::test {
namespace {

using payments::booking::StatementRow;

struct MatchCase {
  const char* what;
  std::string entry;
  const char* member;  // "???" when none
  char rule;
};

TEST_F(StatementBookingTest, EachCreditIsAssignedByTheFirstRuleThatFindsAMember) {
  // A payer account remembered for Anna Schmidt by an earlier assignment by hand.
  auto t = statementTables();
  ZEV_ASSERT_OK(payments::booking::PayerAccounts::remember(
                    t.zahlerkt, {0, "1000043", "DE12 5001 0517 0648 4898 90", "A. Schmidt", today, "MU"})
                    .status());

  const MatchCase cases[] = {
      {"a: code 166, the member number opens the first line",
       mt940Entry("C", "60,00", "166", {"1000042 Beitrag 2026"}, "Irgendwer"), "1000042", 'a'},
      {"b: reference from the first 1000 of the first line",
       mt940Entry("C", "60,00", "166", {"Mahnung 1000000047112"}, "R. Weiss"), "1000046", 'b'},
      {"c: reference after SVWZ+ written with a blank inside",
       mt940Entry("C", "60,00", "166", {"SVWZ+Mahnung Ref. 1000000 0", "47112"}, "R. Weiss"), "1000046", 'c'},
      {"d: reference after EREF+",
       mt940Entry("C", "60,00", "166", {"Mahnung Juni", "EREF+1000000047112"}, "R. Weiss"), "1000046", 'd'},
      {"e: a reference of another member than the payer is not taken",
       mt940Entry("C", "60,00", "166", {"Ref. 1000010000439 Dank"}, "Karl Unbekannt"), "???", ' '},
      {"e: a reference without check digit, read with the payer's name",
       mt940Entry("C", "60,00", "166", {"Ref. 1000010000427 Dank"}, "Müller Jürgen"), "1000042", 'e'},
      {"f: a member number inside the text next to the surname",
       mt940Entry("C", "48,00", "166", {"Beitrag Mitglied Nr. 1000043"}, "Anna Schmidt"), "1000043", 'f'},
      {"g: the payer's name in the member's order",
       mt940Entry("C", "72,00", "166", {"Jahresbeitrag"}, "OEZDEMIR AYLA"), "1000047", 'g'},
      {"g: a name whose key keeps a letter outside A to Z",
       mt940Entry("C", "60,00", "166", {"Beitrag"}, "Zoë Blümel"), "1000048", 'g'},
      {"g: first name first",
       mt940Entry("C", "60,00", "166", {"Beitrag"}, "Jürgen Müller"), "1000042", 'g'},
      {"a remembered payer account comes before every rule",
       mt940Entry("C", "48,00", "166", {"1000042 Beitrag"}, "A. Schmidt", "DE12500105170648489890"), "1000043",
       'K'},
      {"two members of one name: left open rather than guessed",
       mt940Entry("C", "60,00", "166", {"Beitrag"}, "Hans Meier"), "???", ' '},
      {"nobody", mt940Entry("C", "20,00", "166", {"Spende Sommerfest"}, "Unbekannt, Karl"), "???", ' '},
  };
  std::string entries;
  for (const auto& c : cases) entries += c.entry;
  auto imported = import(mt940Statement(entries));
  ASSERT_TRUE(imported.isOk()) << imported.status().message();
  EXPECT_EQ(imported->message, std::to_string(std::size(cases)) + " MT940-Datensätze importiert.");

  const auto got = rows();
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(got[i].memberNumber, cases[i].member);
    EXPECT_EQ(got[i].rule, cases[i].rule);
    EXPECT_EQ(got[i].state, "N");
    EXPECT_EQ(got[i].kind, 'G');
    EXPECT_TRUE(got[i].credit);
  }
  // Through the reference the row is linked to the expected payment, and
  // the member's name is copied.
  EXPECT_TRUE(got[1].expected);
  EXPECT_EQ(got[1].name, "Weiß");
  EXPECT_EQ(got[1].firstName, "Renate");
  EXPECT_FALSE(got[0].expected);
  EXPECT_EQ(got[0].route, "G");
  EXPECT_EQ(got[0].bookingDate, d(2026, 3, 2));
  EXPECT_EQ(got[0].amount, eur(60));
}

TEST_F(StatementBookingTest, DebitsKeepTheirSignAndOtherCodesStayOut) {
  const std::string entries =
      mt940Entry("C", "60,00", "166", {"1000042 Beitrag"}, "Jürgen Müller") +
      // A direct debit of the association's own (code 105) is no member payment.
      mt940Entry("D", "12,00", "105", {"Lastschrift Telefon"}, "Telekom") +
      // A debit with a transfer code: listed, never a payment.
      mt940Entry("D", "25,00", "166", {"1000042 Rueckueberweisung"}, "Jürgen Müller") +
      // A credit taken back by the bank.
      mt940Entry("RD", "60,00", "166", {"1000042 Storno"}, "Jürgen Müller");
  auto imported = import(mt940Statement(entries));
  ASSERT_TRUE(imported.isOk()) << imported.status().message();
  EXPECT_EQ(imported->imported, 3);
  EXPECT_EQ(imported->notImported, 1);

  const auto got = rows();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, 'G');
  EXPECT_EQ(got[0].memberNumber, "1000042");
  EXPECT_EQ(got[1].kind, 'S');
  EXPECT_FALSE(got[1].credit);
  EXPECT_EQ(got[1].amount, eur(25));  // the amount stays positive, the sign is kept beside it
  EXPECT_EQ(got[1].memberNumber, "???");  // debits are not matched to members
  EXPECT_EQ(got[2].kind, 'T');
}

TEST_F(StatementBookingTest, TheSameStatementTwiceIsRecognisedByItsOwnIdentity) {
  const std::string bytes = mt940Statement(mt940Entry("C", "60,00", "166", {"1000042 Beitrag"}, "Jürgen Müller"));
  auto first = import(bytes, "auszug.sta");
  ASSERT_TRUE(first.isOk()) << first.status().message();
  ASSERT_EQ(first->imported, 1);

  // The same file again, the same statement under another name, and once
  // its rows are booked and removed: nothing is imported twice.
  auto again = import(bytes, "auszug.sta");
  ASSERT_TRUE(again.isOk());
  EXPECT_EQ(again->imported, 0);
  EXPECT_EQ(again->message, "Datei >auszug.sta< bereits importiert.");
  EXPECT_EQ(again->alreadyImported, 1);

  auto renamed = import(bytes, "umsatz-2026-03-02.sta");
  ASSERT_TRUE(renamed.isOk());
  EXPECT_EQ(renamed->imported, 0);
  ASSERT_EQ(renamed->notes.size(), 1u);
  EXPECT_NE(renamed->notes[0].find("bereits importiert"), std::string::npos) << renamed->notes[0];

  auto booked = book(bookingRequest(allRows()));
  ASSERT_TRUE(booked.isOk()) << booked.status().message();
  ASSERT_EQ(booked->booked, 1);
  auto afterBooking = import(bytes, "auszug.sta");
  ASSERT_TRUE(afterBooking.isOk());
  EXPECT_EQ(afterBooking->imported, 0);
  EXPECT_TRUE(rows().empty());  // the booked row was removed, and not brought back
  EXPECT_EQ(journalOf("1000042").size(), 1u);

  // The next statement of the account is imported.
  auto next = import(mt940Statement(mt940Entry("C", "48,00", "166", {"1000043"}, "Anna Schmidt"), "00013/001"));
  ASSERT_TRUE(next.isOk());
  EXPECT_EQ(next->imported, 1);
}

TEST_F(StatementBookingTest, AStatementOfAnUnknownAccountIsSkippedOrStopsTheImport) {
  const std::string other = mt940Statement(mt940Entry("C", "60,00", "166", {"1000042"}, "Jürgen Müller"),
                                           "00001/001", "DE44500105175407324931");
  const std::string ours = mt940Statement(mt940Entry("C", "48,00", "166", {"1000043"}, "Anna Schmidt"));

  auto stopped = import(other + ours, "zwei.sta", /*stopOnUnknownAccount=*/true);
  ASSERT_TRUE(stopped.isOk());
  EXPECT_TRUE(stopped->stopped);
  EXPECT_EQ(stopped->imported, 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "DE44500105175407324931");

  auto skipped = import(other + ours, "zwei.sta", /*stopOnUnknownAccount=*/false);
  ASSERT_TRUE(skipped.isOk());
  EXPECT_EQ(skipped->imported, 1);
  EXPECT_EQ(rows()[0].memberNumber, "1000043");
  // An account given as IBAN that a payment route holds is known.
  auto byIban = import(mt940Statement(mt940Entry("C", "60,00", "166", {"1000042"}, "Jürgen Müller"), "00002/001",
                                      "DE02120300000000202051"));
  ASSERT_TRUE(byIban.isOk());
  EXPECT_EQ(byIban->imported, 1);
}

}  // namespace
}  // namespace zev::test
