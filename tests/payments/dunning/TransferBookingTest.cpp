// Payment-slip transfers arrive on a DTAUS file of the association's bank:
// a transfer quoting the reference of a reminder pays the member's open
// items; a changed amount is only logged, unless the clerk allows it, and
// then the money received is what is booked.
#include <gtest/gtest.h>

#include "DunningFixture.h"
#include "payments/ExpectedPayments.h"
#include "payments/dunning/DtausFile.h"
#include "payments/dunning/PaymentReference.h"
#include "payments/dunning/TransferAllocation.h"
#include "payments/dunning/TransferBooking.h"

namespace zev::test {
namespace {

using payments::dunning::DtausFile;
using payments::dunning::TransferBookingRequest;

// Fixed-width fields of the records, positions from 1.
void put(std::string& rec, size_t from, const std::string& value) { rec.replace(from - 1, value.size(), value); }
std::string digits(int64_t n, size_t width) {
  std::string s = std::to_string(n);
  return std::string(width - s.size(), '0') + s;
}

struct Transfer {
  int64_t cents;
  std::string name;
  std::string remittance;
  std::string more;  // an extension of kind "02"
  std::string key;

  Transfer(int64_t c, std::string n, std::string r, std::string m = {}, std::string k = "67")
      : cents(c), name(std::move(n)), remittance(std::move(r)), more(std::move(m)), key(std::move(k)) {}
};

// A file of the association's account 532013000 at bank 37040044, made on
// 27 February 2026.
std::string dtausFile(const std::vector<Transfer>& transfers, const std::string& blz = "37040044") {
  std::string a(128, ' ');
  put(a, 1, "0128AGB");
  put(a, 16, blz);
  put(a, 24, "COMMERZBANK KOELN");
  put(a, 51, "270226");
  put(a, 61, "0532013000");
  std::string file = a;
  for (const Transfer& t : transfers) {
    const int ext = t.more.empty() ? 0 : 1;
    std::string c(256, ' ');
    put(c, 1, digits(187 + 29 * ext, 4) + "C");
    put(c, 14, "50010517");
    put(c, 22, "0648489890");
    put(c, 45, t.key + "000");
    put(c, 80, digits(t.cents, 11));
    put(c, 94, t.name);
    put(c, 156, t.remittance);
    put(c, 186, digits(ext, 2));
    if (ext) put(c, 188, "02" + t.more);
    file += c;
  }
  std::string e(128, ' ');
  put(e, 1, "0128E");
  return file + e;
}

class TransferBooking : public DunningTest {
 protected:
  TransferBooking() {
    // 1000001 reminded: 60.00 dues of 2026, 30.00 of 2025, fee 2.50.
    addMember("1000001", "A", eur(120), [](auto& a) {
      ZEV_EXPECT_OK(a.putMoney("OBTRG1", eur(30)));
      ZEV_EXPECT_OK(a.putText("NAME", "Groß"));
      ZEV_EXPECT_OK(a.putText("VNAME", "Käthe"));
    });
    ref = *payments::paymentReference("1000001");
    auto r = run(reminder());
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.total, eur(92.5));
  }

  TransferBookingRequest request() {
    TransferBookingRequest r;
    r.route = "B";
    r.bookingDate = today;
    r.today = today;
    r.accountingYear = 2026;
    r.accounts = {{"", "37040044", "532013000"}};
    return r;
  }

  payments::dunning::TransferBookingResult book(const std::string& bytes, const TransferBookingRequest& r) {
    auto f = payments::dunning::readDtausFile(bytes);
    EXPECT_TRUE(f.isOk()) << f.status().message();
    auto t = tables();
    auto result = payments::dunning::bookTransferFile(ui, facts, t, *f, "BZUE0227.DTA", r);
    EXPECT_TRUE(result.isOk()) << result.status().message();
    return result.isOk() ? *result : payments::dunning::TransferBookingResult{};
  }

  bool logged(const payments::dunning::TransferBookingResult& r, const std::string& line) {
    for (const std::string& l : r.protocol)
      if (l == line) return true;
    ADD_FAILURE() << "not in the protocol: " << line;
    return false;
  }

  // Payments booked for the member: kind -> HABEN.
  std::map<std::string, Money> payments() {
    std::map<std::string, Money> out;
    for (const JournalRow& j : journalOf("1000001"))
      if (!j.haben.isZero()) out[j.buchart] += j.haben;
    return out;
  }

  std::string ref;
};

TEST_F(TransferBooking, TheExactAmountPaysEveryPart) {
  const auto r = book(dtausFile({{9250, "GROSS KAETHE", "BEITRAG " + ref}}), request());
  EXPECT_EQ(r.booked, 1) << testing::PrintToString(r.protocol);
  EXPECT_EQ(memberMoney("1000001", "OBTRG"), eur(60));   // the rest of the year is not due yet
  EXPECT_EQ(memberMoney("1000001", "OBTRG1"), Money());
  EXPECT_EQ(memberMoney("1000001", "OMAHNG"), Money());
  EXPECT_EQ(payments(), (std::map<std::string, Money>{{"01", eur(60)}, {"05", eur(2.5)}, {"06", eur(30)}}));
  for (const JournalRow& j : journalOf("1000001")) {
    if (j.haben.isZero()) continue;
    EXPECT_EQ(j.zahlweg, "B");
    EXPECT_EQ(j.budat, today);
    EXPECT_EQ(j.butext.substr(0, 14), "BZÜ/27.02.26/") << j.butext;
  }
  payments::ExpectedPayments baz(table("BAZ"));
  auto e = baz.findByReference(ref);
  ASSERT_TRUE(e.isOk() && *e);
  EXPECT_EQ((*e)->kind, "B");
  EXPECT_EQ((*e)->booked, today);
  EXPECT_FALSE(*baz.findOpen(ref));
  EXPECT_TRUE(logged(r, "Anzahl der gebuchten Datensätze: 1"));
  EXPECT_TRUE(logged(r, "Betragssumme lt. Datei: 92,50"));
}

TEST_F(TransferBooking, TheReferenceMayStandInAnExtension) {
  const auto r = book(dtausFile({{9250, "GROSS KAETHE", "BEITRAG MAHNUNG", "REF " + ref}}), request());
  EXPECT_EQ(r.booked, 1);
}

TEST_F(TransferBooking, AChangedAmountIsLoggedAndNotBooked) {
  const auto r = book(dtausFile({{5000, "GROSS KAETHE", ref}}), request());
  EXPECT_EQ(r.booked, 0);
  EXPECT_TRUE(logged(r, "1000001: Betrag Zahlschein (92,50) geändert in: 50,00 / Groß, Käthe"));
  EXPECT_TRUE(payments().empty());
  EXPECT_EQ(memberMoney("1000001", "OBTRG1"), eur(30));
  payments::ExpectedPayments baz(table("BAZ"));
  EXPECT_TRUE(*baz.findOpen(ref));
}

// With "Trotz Änderung des Überweisungsbetrages buchen." the money received
// is booked: fee first, then the oldest year, then the current year; the
// rest is a credit, what is not reached stays open.
TEST_F(TransferBooking, AChangedAmountBooksTheMoneyReceived) {
  struct Case {
    int64_t cents;
    std::map<std::string, Money> booked;
    Money obtrg, obtrg1, omahng;
  };
  const Case cases[] = {
      {5000, {{"05", eur(2.5)}, {"06", eur(30)}, {"01", eur(17.5)}}, eur(102.5), Money(), Money()},
      {2000, {{"05", eur(2.5)}, {"06", eur(17.5)}}, eur(120), eur(12.5), Money()},
      {100, {{"05", eur(1)}}, eur(120), eur(30), eur(1.5)},
      {15000, {{"05", eur(2.5)}, {"06", eur(30)}, {"01", eur(117.5)}}, eur(2.5), Money(), Money()},
      {25000, {{"05", eur(2.5)}, {"06", eur(30)}, {"01", eur(217.5)}}, eur(-97.5), Money(), Money()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cents);
    // Back to the state after the reminder: open again, expected again.
    xbase::WorkArea& m = table("MITGLIED");
    seekMember(m, "1000001");
    ZEV_ASSERT_OK(m.lockCurrent());
    ZEV_ASSERT_OK(m.putMoney("OBTRG", eur(120)));
    ZEV_ASSERT_OK(m.putMoney("OBTRG1", eur(30)));
    ZEV_ASSERT_OK(m.putMoney("OMAHNG", eur(2.5)));
    ZEV_ASSERT_OK(m.commit());
    ZEV_ASSERT_OK(m.unlockAll());
    xbase::WorkArea& j = table("JOURNAL");
    ZEV_ASSERT_OK(j.setOrder(0));
    for (Status s = j.goTop(); s.isOk() && !j.eof(); s = j.skip(1)) {
      if (money(j, "HABEN").isZero()) continue;
      ZEV_ASSERT_OK(j.lockCurrent(true));
      ZEV_ASSERT_OK(j.deleteRecord());
    }
    ZEV_ASSERT_OK(j.commit());
    ZEV_ASSERT_OK(j.unlockAll());
    run(reminder());  // the same reminder again: expected again, no second fee
    ASSERT_TRUE(*payments::ExpectedPayments(table("BAZ")).findOpen(ref));

    TransferBookingRequest r = request();
    r.bookChangedAmounts = true;
    const auto result = book(dtausFile({{c.cents, "GROSS KAETHE", ref}}), r);
    EXPECT_EQ(result.booked, 1);
    EXPECT_EQ(payments(), c.booked);
    EXPECT_EQ(memberMoney("1000001", "OBTRG"), c.obtrg);
    EXPECT_EQ(memberMoney("1000001", "OBTRG1"), c.obtrg1);
    EXPECT_EQ(memberMoney("1000001", "OMAHNG"), c.omahng);
    // The journal holds what came in, to the cent.
    Money sum;
    for (const auto& [kind, amount] : payments()) sum += amount;
    EXPECT_EQ(sum, Money::fromCents(c.cents));
  }
}

TEST_F(TransferBooking, TransfersThatCannotBeBooked) {
  // Booked once: the second transfer of the same reference is passed over.
  book(dtausFile({{9250, "GROSS KAETHE", ref}}), request());
  const auto again = book(dtausFile({{9250, "GROSS KAETHE", ref}, {1000, "MEIER", "BEITRAG 1000000099999"}}), request());
  EXPECT_EQ(again.booked, 0);
  EXPECT_TRUE(logged(again, "1000001: überlesen, da bereits gebucht: 92,50"));
  EXPECT_TRUE(logged(again, "Referenz-Nr. nicht in BAZ.dbf gefunden. 10,00"));
  EXPECT_TRUE(logged(again, "Auftraggeber: MEIER"));
  EXPECT_EQ(payments()["01"], eur(60));

  TransferBookingRequest doubles = request();
  doubles.allowDoubles = true;
  const auto twice = book(dtausFile({{9250, "GROSS KAETHE", ref}}), doubles);
  EXPECT_TRUE(logged(twice, "1000001, Doppelte Buchung: 92,50"));
  EXPECT_EQ(twice.booked, 1);

  // Only text key 67 with the option.
  TransferBookingRequest only67 = request();
  only67.onlyKey67 = true;
  Transfer other{9250, "GROSS KAETHE", ref};
  other.key = "51";
  EXPECT_EQ(book(dtausFile({other}), only67).booked, 0);
}

TEST_F(TransferBooking, FilesAndEntriesThatAreRefused) {
  auto t = tables();
  auto bookBytes = [&](const std::string& bytes, const TransferBookingRequest& r) -> std::string {
    auto f = payments::dunning::readDtausFile(bytes);
    if (!f.isOk()) return f.status().message();
    auto res = payments::dunning::bookTransferFile(ui, facts, t, *f, "X.DTA", r);
    return res.isOk() ? "gebucht" : res.status().message();
  };
  const std::string good = dtausFile({{9250, "GROSS KAETHE", ref}});
  TransferBookingRequest late = request();
  late.bookingDate = today.addDays(1);
  TransferBookingRequest noRoute = request();
  noRoute.route = "";
  TransferBookingRequest otherAccount = request();
  otherAccount.accounts = {{"", "37040044", "111"}};
  EXPECT_EQ(bookBytes("0128AXX" + std::string(300, ' '), request()), "Kennung A-Satz ist nicht 0128AGB");
  EXPECT_EQ(bookBytes(good, late), "Buchungsdatum leer oder größer Tagesdatum.");
  EXPECT_EQ(bookBytes(good, noRoute), "Angabe Zahlweg, Konto fehlt.");
  EXPECT_EQ(bookBytes(dtausFile({{9250, "X", ref}}, "10010010"), request()),
            "BLZ 10010010 für BZÜ nicht im Vereinsstamm ");
  EXPECT_EQ(bookBytes(good, otherAccount), "Konto-Nr. 0532013000 für BZÜ nicht im Vereinsstamm ");
  EXPECT_TRUE(payments().empty());
  std::string cut = good.substr(0, 200);
  EXPECT_NE(bookBytes(cut, request()).find("unvollständig"), std::string::npos);
}

TEST(TransferAllocation, CreditsAmongThePartsAreTakenAsTheyStand) {
  payments::ExpectedPayment e;
  e.dues = eur(60);
  e.dues1 = eur(-10);  // paid ahead last year
  e.dunning = eur(2.5);
  // 40.00 received: the credit adds 10.00, fee 2.50, dues 47.50.
  const auto a = payments::dunning::allocateTransfer(e, eur(40));
  Money sum;
  std::map<std::string, Money> parts;
  for (const auto& p : a.parts) {
    parts[p.kind] += p.amount;
    sum += p.amount;
  }
  EXPECT_EQ(parts, (std::map<std::string, Money>{{"01", eur(47.5)}, {"05", eur(2.5)}, {"06", eur(-10)}}));
  EXPECT_EQ(sum, eur(40));
  EXPECT_EQ(a.arrears, eur(12.5));
  EXPECT_EQ(a.credit, Money());
}

}  // namespace
}  // namespace zev::test
