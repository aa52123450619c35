// The association's bank accounts (VKONTEN), the split booking of special
// costs, and the exchange file of the external IBAN conversion.
#include <gtest/gtest.h>

#include "common/BookingFunctions.h"
#include "payments/AssociationAccounts.h"
#include "payments/BankCodeTable.h"
#include "payments/IbanConversion.h"
#include "payments/PaymentsFixture.h"
#include "payments/SplitBooking.h"

namespace zev::payments {
namespace {

using test::d;
using test::eur;

class Accounts : public test::PaymentsTest {
 protected:
  // A small directory: the Commerzbank in Cologne and one office.
  void loadDirectory() {
    std::string bytes;
    auto rec = [](const std::string& blz, char merkmal, const std::string& name, const std::string& bic) {
      return blz + merkmal + padRight(utf8ToCodePage(name, CodePage::Latin1), 58) + "50447" +
             padRight(utf8ToCodePage("Köln", CodePage::Latin1), 35) + padRight("Commerzbank Köln", 27) + "     " +
             padRight(bic, 11) + "13" + "000001" + "U0" + "00000000" + "\r\n";
    };
    bytes = rec("37040044", '1', "Commerzbank", "COBADEFFXXX") + rec("37040044", '2', "Commerzbank Filiale", "") +
            rec("50010517", '1', "ING-DiBa", "INGDDEFFXXX");
    auto dir = BankCodeDirectory::parse(bytes, "klein.txt");
    ZEV_ASSERT_OK(dir);
    ZEV_ASSERT_OK(BankCodeTable::load(session.env(), this->dir / "ZEVBLZ.DBF", *dir));
  }

  void addAccount(const char* mdt, const char* typ, const char* ktonr) {
    append("VKONTEN", [&](xbase::WorkArea& a) {
      AssociationAccount acc{"12", mdt, typ, ktonr, "37040044", "Commerzbank", "", "COBADEFFXXX"};
      auto saved = AssociationAccounts::prepareSave(acc);
      ZEV_EXPECT_OK(saved);
      ZEV_EXPECT_OK(saved->writeTo(a));
    });
  }
};

TEST_F(Accounts, SavingAnAssociationAccount) {
  struct Case {
    AssociationAccount in;
    const char* ktonr;
    const char* iban;
    const char* message;
  } cases[] = {
      {{"12", "", "BZ1", "1234567", "37040044", "", "", ""}, "00001234567", "DE33 3704 0044 0001 2345 67", ""},
      {{"12", "", "bz1", "532013000", "37040044", "", "", ""}, "00532013000", "DE89 3704 0044 0532 0130 00", ""},
      {{"12", "", "BZ1", "1234567", "", "", "", ""}, "", "", "BLZ fehlt"},
      {{"12", "", "BZ1", "  ", "37040044", "", "", ""}, "", "", "Kontonummer fehlt"},
      {{"12", "", "BZ1", "12345678901", "37040044", "", "", ""}, "", "", "Kontonummer fehlt oder ist fehlerhaft (max. 10-stellig)."},
      {{"12", "", "BZ1", "1234567", "3704004", "", "", ""}, "", "", "Bankleitzahl fehlt oder ist fehlerhaft."},
  };
  for (const auto& c : cases) {
    auto saved = AssociationAccounts::prepareSave(c.in);
    if (*c.message) {
      ASSERT_FALSE(saved.isOk()) << c.in.ktonr;
      EXPECT_EQ(saved.status().message(), c.message);
      continue;
    }
    ZEV_ASSERT_OK(saved);
    EXPECT_EQ(saved->ktonr, c.ktonr);
    EXPECT_EQ(saved->iban, c.iban);
    EXPECT_EQ(saved->typ, "BZ1");
  }
}

TEST_F(Accounts, BankLookupAndAccountsByPurpose) {
  loadDirectory();
  auto known = AssociationAccounts::lookupBank(table("ZEVBLZ"), "37040044", "532013000");
  ZEV_ASSERT_OK(known);
  EXPECT_TRUE(known->known);
  EXPECT_EQ(known->bankname, "Commerzbank");
  EXPECT_EQ(known->bic, "COBADEFFXXX");
  EXPECT_EQ(known->iban, "DE89 3704 0044 0532 0130 00");
  auto unknown = AssociationAccounts::lookupBank(table("ZEVBLZ"), "12345678", "532013000");
  ZEV_ASSERT_OK(unknown);
  EXPECT_FALSE(unknown->known);
  EXPECT_EQ(unknown->message, "12345678: BLZ ist unbekannt.");
  EXPECT_EQ(unknown->iban, "");

  addAccount("", "BZ1", "532013000");
  addAccount("", "LS1", "1234567");
  addAccount("B", "LS1", "7654321");
  xbase::WorkArea& v = table("VKONTEN");
  auto bz = AssociationAccounts::forPurpose(v, "12", "", "BZ");
  ZEV_ASSERT_OK(bz);
  ASSERT_EQ(bz->size(), 1u);
  EXPECT_EQ(AssociationAccounts::bankDataList(*bz),
            (std::vector<std::string>{"Commerzbank", "37040044", "00532013000", "DE89 3704 0044 0532 0130 00",
                                      "COBADEFFXXX"}));
  auto none = AssociationAccounts::forPurpose(v, "12", "B", "BZ");
  ZEV_ASSERT_OK(none);
  EXPECT_EQ(AssociationAccounts::bankDataList(*none), std::vector<std::string>{"???"});
  EXPECT_EQ(AssociationAccounts::missingNotice("BZ", "Mieterverein Musterstadt e.V."),
            "Bankdaten für Kontoart BZ für Mieterverein Musterstadt e.V.\r\nnicht gespeichert !");
  EXPECT_TRUE(*AssociationAccounts::isTransferAccount(v, "12", "", "37040044", "0532013000"));
  EXPECT_FALSE(*AssociationAccounts::isTransferAccount(v, "12", "", "37040044", "1234567"));
}

TEST_F(Accounts, SplitBookingOfSpecialCosts) {
  addMember("1000001", "A", eur(120), [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putMoney("OALLG", eur(50)));
    ZEV_EXPECT_OK(a.putLogical("MAHNEN", true));
    ZEV_EXPECT_OK(a.putDecimal("MAHNZAHL", Decimal::fromInt(2)));
  });
  auto charge = [&](Money amount, const char* text, Date at) {
    ZEV_EXPECT_OK(common::bookToJournal(ui, facts, table("JOURNAL"), "1000001", "09", amount, at, text));
  };
  charge(eur(20), "KOPIEN", d(2026, 1, 10));
  charge(eur(30), "PORTO", d(2026, 2, 10));
  ZEV_ASSERT_OK(common::bookToJournal(ui, facts, table("JOURNAL"), "1000001", "01", eur(120), d(2026, 1, 1), "BEITRAG"));
  auto rows = SplitBooking::load(table("JOURNAL"), "1000001", today, "B");
  ZEV_ASSERT_OK(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].text, "PORTO");  // newest first
  EXPECT_EQ((*rows)[0].soll, eur(-30));
  EXPECT_EQ((*rows)[0].haben, Money());
  EXPECT_EQ((*rows)[0].route, "B");
  EXPECT_EQ((*rows)[1].text, "KOPIEN");
  EXPECT_EQ(SplitBooking::openDisplay(*rows, eur(50)), eur(-50));
  (*rows)[0].haben = eur(30);
  EXPECT_EQ(SplitBooking::openDisplay(*rows, eur(50)), eur(-20));
  (*rows)[1].haben = eur(10);

  xbase::WorkArea& m = table("MITGLIED");
  seekMember(m, "1000001");
  SplitResult r = SplitBooking::book(m, table("JOURNAL"), *rows, true, ui, facts, today);
  EXPECT_EQ(r.booked, 2);
  EXPECT_EQ(SplitBooking::endMessage(r), "2x Sonderkosten gebucht.");
  seekMember(m, "1000001");
  EXPECT_EQ(money(m, "OALLG"), eur(10));
  EXPECT_FALSE(*m.getLogical("MAHNEN"));
  EXPECT_EQ(m.getDecimal("MAHNZAHL")->rescaled(0).units(), 0);
  std::vector<Money> payments;
  for (const auto& j : journalOf("1000001"))
    if (j.buchart == "09" && !j.haben.isZero()) {
      payments.push_back(j.haben);
      EXPECT_EQ(j.zahlweg, "B");
      EXPECT_EQ(j.budat, today);
      EXPECT_EQ(j.sachb, "MU");
    }
  EXPECT_EQ(payments, (std::vector<Money>{eur(30), eur(10)}));

  // A negative payment books a negative HABEN and raises OALLG; 0 books nothing.
  std::vector<SplitRow> back{{today, "STORNO", eur(-30), eur(-5), "K", "MU"}, {today, "NICHTS", eur(-20), Money(), "K", "MU"}};
  seekMember(m, "1000001");
  r = SplitBooking::book(m, table("JOURNAL"), back, false, ui, facts, today);
  EXPECT_EQ(r.booked, 1);
  seekMember(m, "1000001");
  EXPECT_EQ(money(m, "OALLG"), eur(15));
  auto all = journalOf("1000001");
  EXPECT_EQ(all.back().haben, eur(-5));
  EXPECT_EQ(all.back().soll, Money());
}

TEST_F(Accounts, TheExchangeFileOfTheIbanConversion) {
  loadDirectory();
  addBank("1000001", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("KTOINH", "Müller, Anna")); });
  addBank("1000002", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("BLZ", "00000000")); });
  auto rows = IbanConversion::collect(table("MITGBANK"), [](const xbase::WorkArea& a) -> Result<bool> {
    return a.getText("BLZ").valueOr("") == "37040044";
  });
  ZEV_ASSERT_OK(rows);
  ASSERT_EQ(rows->size(), 1u);
  std::string bytes = IbanConversion::write(*rows);
  ASSERT_EQ(bytes.size(), IbanConversion::kLineLength + 2);
  EXPECT_EQ(bytes.substr(0, 2 + 12 + 12), "DE1000001     M\xFCller, Anna");  // Windows code page
  EXPECT_EQ(bytes.substr(54, 22), "DE89370400440532013000");

  // The converter fills the new IBAN and BIC and drops the trailing blanks.
  std::string back = bytes.substr(0, 88) + "DE43500105170012345678" + std::string(12, ' ') + "INGDDEFF\r\n" +
                     "DE9999999     Niemand" + std::string(31, ' ') + "DE89370400440532013000" + std::string(12, ' ') +
                     "DE43500105170012345678\r\n";
  auto parsed = IbanConversion::parse(back, "konvert.txt");
  ZEV_ASSERT_OK(parsed);
  ASSERT_EQ(parsed->size(), 2u);
  EXPECT_EQ((*parsed)[0].anwenderKz, "1000001     Müller, Anna");
  EXPECT_EQ((*parsed)[0].bicNeu, "INGDDEFF");
  EXPECT_EQ(IbanConversion::importQuestion(*parsed), "Es werden 2 Datensätze für die neue BLZ 50010517 übernommen.");
  std::vector<std::string> asked;
  auto result = IbanConversion::apply(table("MITGBANK"), table("ZEVBLZ"), *parsed, 7, [&](const std::string& m) {
    asked.push_back(m);
    return true;
  });
  EXPECT_EQ(result.changed, 1u);
  EXPECT_EQ(asked, std::vector<std::string>{"Mitgl.Nr. >9999999< nicht mehr in Kontodaten!"});
  xbase::WorkArea& bank = table("MITGBANK");
  seekMember(bank, "1000001");
  EXPECT_EQ(text(bank, "KTONR"), "000012345678");
  EXPECT_EQ(text(bank, "BLZ"), "50010517");
  EXPECT_EQ(text(bank, "BIC"), "INGDDEFF");
  EXPECT_EQ(text(bank, "IBANNR"), "DE43 5001 0517 0012 3456 78");
  EXPECT_EQ(text(bank, "BANK"), "ING-DiBa");

  EXPECT_FALSE(IbanConversion::parse(std::string(140, 'x') + "\r\n", "falsch.txt").isOk());
  // A new IBAN with a wrong digit is not written.
  auto wrong = IbanConversion::parse(bytes.substr(0, 88) + "DE43500105170012345679\r\n", "k.txt");
  auto refused = IbanConversion::apply(bank, table("ZEVBLZ"), *wrong, 7, {});
  EXPECT_EQ(refused.changed, 0u);
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_NE(refused.problems[0].find("Prüfziffer falsch"), std::string::npos);
}

}  // namespace
}  // namespace zev::payments
