// The treasurer books the imported statement in one run: matched credits
// onto the members' open amounts and the journal, expected payments only at
// their exact amount, returned debits through the returned-debit booking,
// and nothing for a debit.
#include <gtest/gtest.h>

#include "StatementBookingFixture.h"
#include "common/AmountFunctions.h"
#include "payments/booking/ManualAssignment.h"
#include "payments/debit/DebitBooking.h"

namespace zev::test {
namespace {

TEST_F(StatementBookingTest, MatchedCreditsAreBookedOntoTheOpenAmountsAndTheJournal) {
  const std::string entries =
      mt940Entry("C", "60,00", "166", {"1000042 Beitrag 2026"}, "Jürgen Müller") +
      // Through the reference of the reminder, written with a blank inside.
      mt940Entry("C", "60,00", "166", {"SVWZ+Mahnung 1000000 047112"}, "R. Weiss") +
      // Less than the member owes: left for booking by hand.
      mt940Entry("C", "40,00", "166", {"1000043 Teilzahlung"}, "Anna Schmidt") +
      mt940Entry("D", "25,00", "166", {"1000042 Rueckueberweisung"}, "Jürgen Müller") +
      mt940Entry("C", "20,00", "166", {"Spende"}, "Karl Unbekannt");
  ASSERT_TRUE(import(mt940Statement(entries)).isOk());
  seekMember(table("MITGLIED"), "1000042");
  ZEV_ASSERT_OK(table("MITGLIED").lockCurrent());
  ZEV_ASSERT_OK(table("MITGLIED").putLogical("MAHNEN", true));
  ZEV_ASSERT_OK(table("MITGLIED").putDecimal("MAHNZAHL", Decimal::fromInt(1)));
  ZEV_ASSERT_OK(table("MITGLIED").commit());
  ZEV_ASSERT_OK(table("MITGLIED").unlockAll());

  auto booked = book(bookingRequest(allRows()));
  ASSERT_TRUE(booked.isOk()) << booked.status().message();
  EXPECT_EQ(booked->booked, 2);
  EXPECT_EQ(booked->total, eur(120));
  EXPECT_EQ(booked->message, "2 Datensätze gebucht.");

  // Jürgen Müller's dues are paid, his reminder cleared.
  const auto journal = journalOf("1000042");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].buchart, "01");
  EXPECT_EQ(journal[0].haben, eur(60));
  EXPECT_EQ(journal[0].zahlweg, "G");
  EXPECT_EQ(journal[0].budat, d(2026, 3, 2));
  EXPECT_EQ(journal[0].butext, "MT940/02.03.2026/ B.2026");
  seekMember(table("MITGLIED"), "1000042");
  EXPECT_EQ(money(table("MITGLIED"), "OBTRG"), Money());
  EXPECT_FALSE(table("MITGLIED").getLogical("MAHNEN").valueOr(true));

  // Renate Weiß through her expected payment, which is now booked.
  EXPECT_EQ(journalOf("1000046").size(), 1u);
  EXPECT_TRUE(expectedBooked("1000000047112"));

  // Anna Schmidt's part payment, the debit and the stranger stay unbooked and are named.
  EXPECT_TRUE(journalOf("1000043").empty());
  const auto& p = booked->protocol;
  auto logged = [&](const std::string& part) {
    for (const auto& line : p)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_EQ(p.front(), "Buchungsprotokoll MT940-Verfahren, durchgeführt am 02.03.2026");
  EXPECT_TRUE(logged("1000043: Überweisungsbetrag 40,00 ungleich offene Beträge (48,00)"));
  EXPECT_TRUE(logged("Jürgen Müller 25,00: Belastung, wird nicht gebucht."));
  EXPECT_TRUE(logged("Keinem Mitglied zugeordnet: Karl Unbekannt 20,00"));
  EXPECT_EQ(p[p.size() - 2], "Betragssumme, 120,00");
  EXPECT_EQ(p.back(), "Anzahl der gebuchten Datensätze 2");

  const auto after = rows();
  const char* states[] = {"J", "J", "N", "N", "N"};
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].state, states[i]) << i;

  // A second run books nothing again.
  auto again = book(bookingRequest(allRows()));
  ASSERT_TRUE(again.isOk());
  EXPECT_EQ(again->booked, 0);
  EXPECT_EQ(journalOf("1000042").size(), 1u);

  // The protocol goes to its work table for printing.
  ZEV_ASSERT_OK(payments::booking::writeProtocol(table("MTKONTR"), booked->protocol));
  xbase::WorkArea& k = table("MTKONTR");
  ZEV_ASSERT_OK(k.goTop());
  EXPECT_EQ(text(k, "ZEILE01"), booked->protocol.front());
}

struct ExpectedCase {
  const char* what;
  const char* amount;
  bool booked;
  const char* logged;
};

TEST_F(StatementBookingTest, AnExpectedPaymentIsBookedOnlyAtItsExactAmount) {
  const ExpectedCase cases[] = {
      {"59,99 against 60,00", "59,99", false, "1000046: Überweisungsbetrag (60,00) geändert in: 59,99 / Weiß, Renate"},
      {"60,01 against 60,00", "60,01", false, "1000046: Überweisungsbetrag (60,00) geändert in: 60,01 / Weiß, Renate"},
      {"exactly 60,00", "60,00", true, "1000046: 60,00 gebucht / Weiß, Renate"},
  };
  int number = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto imported = import(mt940Statement(mt940Entry("C", c.amount, "166", {"EREF+1000000047112"}, "R. Weiss"),
                                          "000" + std::to_string(number++) + "/001"));
    ASSERT_TRUE(imported.isOk()) << imported.status().message();
    auto all = rows();
    ASSERT_FALSE(all.empty());
    auto booked = book(bookingRequest({all.back().recNo}));
    ASSERT_TRUE(booked.isOk()) << booked.status().message();
    EXPECT_EQ(booked->booked, c.booked ? 1 : 0);
    EXPECT_NE(std::find(booked->protocol.begin(), booked->protocol.end(), c.logged), booked->protocol.end())
        << ::testing::PrintToString(booked->protocol);
    EXPECT_EQ(journalOf("1000046").size(), c.booked ? 1u : 0u);
  }
}

TEST_F(StatementBookingTest, AReturnedDebitIsBookedWithItsReasonAndTheBanksCharge) {
  addDebitMember("1000001", eur(120), '4');
  seekMember(table("MITGLIED"), "1000001");
  const Money openBefore = money(table("MITGLIED"), "OBTRG");
  auto run = createRun(request());
  ASSERT_TRUE(run.filesWritten) << run.message;
  auto t = tables();
  payments::debit::BookingRequest b;
  b.slot = "A";
  b.bookingDate = d(2026, 4, 3);
  b.clerk = "MU";
  b.text = payments::debit::debitBookingText(2, 2026);
  ASSERT_TRUE(payments::debit::bookDebits(t, ui, b).isOk());
  seekMember(table("MITGLIED"), "1000001");
  const Money openAfterDebit = money(table("MITGLIED"), "OBTRG");
  const Money debited = openBefore - openAfterDebit;
  ASSERT_GT(debited, Money());

  // The bank sends the debit back with its charge of 3,00.
  const std::string returned =
      ":61:2604100410D" + common::formatAmount(debited + eur(3)) + "NRTINONREF\r\n:86:109?00RUECKLASTSCHRIFT?20EREF+DE98ZZZ09999999999-MNR."
      "\r\n?211000001\r\n?22MREF+1000001/001\r\n?23SVWZ+RTRN AM04 Lastschrift\r\n?32Mitglied 1000001\r\n"
      "?34901\r\n";
  auto imported = import(mt940Statement(returned, "00020/001"));
  ASSERT_TRUE(imported.isOk()) << imported.status().message();
  auto all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, 'R');
  EXPECT_EQ(all[0].memberNumber, "1000001");
  EXPECT_FALSE(all[0].returnReason.empty());

  auto booked = book(bookingRequest(allRows()));
  ASSERT_TRUE(booked.isOk()) << booked.status().message();
  EXPECT_EQ(booked->returnedDebits, 1) << ::testing::PrintToString(booked->protocol);
  seekMember(table("MITGLIED"), "1000001");
  EXPECT_EQ(money(table("MITGLIED"), "OBTRG"), openAfterDebit + debited);
  EXPECT_EQ(money(table("MITGLIED"), "ONACHG1"), eur(3));
  seekMember(table("MITGBANK"), "1000001");
  EXPECT_EQ(text(table("MITGBANK"), "KZLS"), "R");
  const auto journal = journalOf("1000001");
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[journal.size() - 2].haben, -debited);
  EXPECT_EQ(journal[journal.size() - 2].butext, "RÜCK-LS " + all[0].returnReason + " - 00020/001");
  EXPECT_EQ(journal.back().soll, eur(3));
  EXPECT_EQ(rows()[0].state, "J");

  // Booked once only.
  auto again = book(bookingRequest(allRows()));
  ASSERT_TRUE(again.isOk());
  EXPECT_EQ(again->booked, 0);
  EXPECT_EQ(journalOf("1000001").size(), journal.size());
}

TEST_F(StatementBookingTest, AnAssignmentByHandIsRememberedForTheNextStatement) {
  auto first = import(mt940Statement(mt940Entry("C", "48,00", "166", {"Beitrag"}, "A. u. B. Schmidt",
                                                "DE12500105170648489890")));
  ASSERT_TRUE(first.isOk());
  auto got = rows();
  ASSERT_EQ(got[0].memberNumber, "???");
  auto t = statementTables();
  ZEV_ASSERT_OK(payments::booking::assignByHand(t, got[0].recNo, "1000043", "MU", today));
  got = rows();
  EXPECT_EQ(got[0].memberNumber, "1000043");
  EXPECT_EQ(got[0].rule, 'H');
  EXPECT_EQ(got[0].name, "Schmidt");

  auto next = import(mt940Statement(mt940Entry("C", "48,00", "166", {"Beitrag"}, "A. u. B. Schmidt",
                                               "DE12500105170648489890"),
                                    "00013/001"));
  ASSERT_TRUE(next.isOk());
  got = rows();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].memberNumber, "1000043");
  EXPECT_EQ(got[1].rule, 'K');

  // The list of remembered accounts, and removing a pair.
  auto payers = payments::booking::PayerAccounts::load(table("ZAHLERKT"));
  ASSERT_TRUE(payers.isOk());
  ASSERT_EQ(payers->all().size(), 1u);
  EXPECT_EQ(payers->all()[0].payerName, "A. u. B. Schmidt");
  ZEV_ASSERT_OK(payments::booking::PayerAccounts::forget(table("ZAHLERKT"), payers->all()[0].recNo));
  EXPECT_TRUE(payments::booking::PayerAccounts::load(table("ZAHLERKT"))->all().empty());
}

}  // namespace
}  // namespace zev::test
