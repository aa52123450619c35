// The parts of a reminder letter that are not the merged text: the list of
// open items, the payer on the slip, and the text of the QR code a banking
// app reads the transfer from.
#include <gtest/gtest.h>

#include "payments/dunning/GiroCode.h"
#include "payments/dunning/OpenItems.h"

namespace zev::payments::dunning {
namespace {

Money eur(double e) { return Money::fromCents(static_cast<int64_t>(e * 100 + (e < 0 ? -0.5 : 0.5))); }

TEST(OpenItems, OneLinePerPartInTheLettersOrder) {
  DunningAmounts a;
  a.dues = eur(60);
  a.dues1 = eur(30);
  a.dues3 = eur(5);
  a.dunning = eur(2.5);
  a.admission = eur(10);
  a.fee1 = eur(3);
  a.premiums = eur(24);
  auto items = openItems("1000042", a, eur(134.5), 2026, {"Kopiergebühr", "Gebühr 2"});
  ASSERT_TRUE(items.isOk());
  std::vector<std::pair<std::string, Money>> got;
  for (const OpenItem& i : *items) got.emplace_back(i.text, i.amount);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, Money>>{{"Aufnahmegebühr", eur(10)},
                                                             {"Mahngebühr(en)", eur(2.5)},
                                                             {"Kopiergebühr", eur(3)},
                                                             {"Rückstände Vorjahr(e)", eur(35)},
                                                             {"Rechtsschutzprämie(n)", eur(24)},
                                                             {"Beitrag 2026", eur(60)},
                                                             {"Summe", eur(134.5)}}));
}

TEST(OpenItems, ACreditOfEarlierYearsAndASingleLine) {
  DunningAmounts credit;
  credit.dues = eur(120);
  credit.dues1 = eur(-20);
  auto items = openItems("1000042", credit, eur(100), 2026, {});
  ASSERT_TRUE(items.isOk());
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ((*items)[0].text, "Guthaben Vorjahr(e)");
  EXPECT_EQ((*items)[0].amount, eur(-20));

  DunningAmounts single;
  single.dues = eur(60);
  items = openItems("1000042", single, eur(60), 2026, {});
  ASSERT_TRUE(items.isOk());
  ASSERT_EQ(items->size(), 1u) << "no sum under a single line";
}

TEST(PayerName, SurnameFirstAndShortenedWhenLong) {
  struct Case {
    const char* surname;
    const char* first;
    bool firstNameFirst;
    const char* payer;
  };
  const Case cases[] = {
      {"Groß", "Käthe", false, "Groß, Käthe"},
      {"Groß", "Käthe", true, "Käthe Groß"},
      {"Groß", "", false, "Groß"},
      {"Schmidt-Hohenstein-Wittgenstein", "Karl-Heinz", false, "Schmidt-Hohenstein-Wittgenstein, K."},
      {"Überall-Östermann-Lüdenscheid", "Ärmelina", false, "Überall-Östermann-Lüdenscheid, Ärmelina"},  // 39 characters
      {"Überall-Östermann-Lüdenscheidt", "Ärmelina", false, "Überall-Östermann-Lüdenscheidt, Ärmelina"},
      {"Überall-Östermann-Lüdenscheidts", "Ärmelina", false, "Überall-Östermann-Lüdenscheidts, Ä."},
  };
  for (const Case& c : cases) EXPECT_EQ(payerName(c.surname, c.first, c.firstNameFirst), c.payer);
}

TEST(GiroCode, TheTransferAsTheBankingAppsReadIt) {
  auto text = giroCodePayload({"COBADEFFXXX", "Mieterverein Köln-Süd e.V.", "DE89 3704 0044 0532 0130 00", eur(62.5),
                               "1000000010013 Mitglied 1000001"});
  ASSERT_TRUE(text.isOk()) << text.status().message();
  EXPECT_EQ(*text,
            "BCD\n002\n1\nSCT\nCOBADEFFXXX\nMieterverein Köln-Süd e.V.\nDE89370400440532013000\nEUR62.50\n\n\n"
            "1000000010013 Mitglied 1000001");
  EXPECT_LE(text->size(), 331u);
}

TEST(GiroCode, WhatCannotBeACode) {
  struct Case {
    GiroCodeTransfer t;
    const char* message;
  };
  const Case cases[] = {
      {{"", "Verein", "", eur(10), "x"}, "Für den QR-Code fehlt die IBAN des Vereins."},
      {{"", "Verein", "DE89370400440532013001", eur(10), "x"}, "IBAN des Vereins >DE89370400440532013001< ist ungültig, kein QR-Code."},
      {{"", "Verein", "DE89370400440532013000", eur(0), "x"}, "Betrag 0.00 kann nicht als QR-Code überwiesen werden."},
      {{"", "Verein", "DE89370400440532013000", eur(-5), "x"}, "Betrag -5.00 kann nicht als QR-Code überwiesen werden."},
      {{"", "", "DE89370400440532013000", eur(5), "x"}, "Für den QR-Code fehlt der Name des Vereins."},
  };
  for (const Case& c : cases) {
    auto r = giroCodePayload(c.t);
    ASSERT_FALSE(r.isOk()) << c.message;
    EXPECT_EQ(r.status().message(), c.message);
  }
  // Too long parts are cut at a character, a wrong BIC is left out.
  auto r = giroCodePayload({"COBA", std::string(30, 'x') + std::string(50, 'u') + "ü", "DE89370400440532013000",
                            eur(5), std::string(139, 'r') + "äö"});
  ASSERT_TRUE(r.isOk());
  EXPECT_NE(r->find("\nSCT\n\n"), std::string::npos);
  EXPECT_NE(r->find("\n" + std::string(30, 'x') + std::string(40, 'u') + "\n"), std::string::npos);
  EXPECT_NE(r->find(std::string(139, 'r') + "ä"), std::string::npos);
  EXPECT_EQ(r->find("ö"), std::string::npos);
}

}  // namespace
}  // namespace zev::payments::dunning
