// A treasurer's workstation for booking bank statements: the data set of
// the direct-debit tests, the association's account 0532013000 as payment
// route "G", members with umlauts in their names, expected payments of a
// reminder run under their reference numbers, and small MT940 statements
// made here, imported and booked the way the dialog does it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/MemberTableFunctions.h"
#include "payments/ExpectedPayments.h"
#include "payments/booking/BazLookup.h"
#include "payments/booking/MemberIndex.h"
#include "payments/booking/PayerAccounts.h"
#include "payments/booking/PaymentRoutes.h"
#include "payments/booking/StatementBooking.h"
#include "payments/booking/StatementImport.h"
#include "payments/booking/StatementRow.h"
#include "payments/debit/DebitFixture.h"
#include "payments/statements/StatementReader.h"

namespace zev::test {

// One ":61:"/":86:" pair of a statement booked on 2 March 2026.
inline std::string mt940Entry(const std::string& mark, const std::string& amount, const std::string& code,
                              const std::vector<std::string>& remittance, const std::string& payer,
                              const std::string& iban = "", const std::string& more = "") {
  std::string s = ":61:2603020302" + mark + amount + "NTRFNONREF\r\n:86:" + code + "?00GUTSCHRIFT";
  int field = 20;
  for (const auto& line : remittance) {
    s += "\r\n?" + std::to_string(field) + line;
    field = field == 29 ? 60 : field + 1;
  }
  if (!iban.empty()) s += "\r\n?30COBADEFFXXX\r\n?31" + iban;
  s += "\r\n?32" + payer + more + "\r\n";
  return s;
}

inline std::string mt940Statement(const std::string& entries, const std::string& number = "00012/001",
                                  const std::string& account = "37040044/0532013000") {
  return ":20:STARTUMS\r\n:25:" + account + "\r\n:28C:" + number + "\r\n:60F:C260301EUR1000,00\r\n" + entries +
         ":62F:C260302EUR1000,00\r\n-\r\n";
}

class StatementBookingTest : public DebitTest {
 protected:
  StatementBookingTest() {
    xbase::WorkArea& t = table("TABELLE");
    EXPECT_TRUE(t.setOrder(0).isOk());
    for (Status s = t.goTop(); s.isOk() && !t.eof(); s = t.skip(1)) {
      if (text(t, "TYP") != "ZWEG" || text(t, "TABNR") != "G") continue;
      ZEV_EXPECT_OK(t.lockCurrent());
      ZEV_EXPECT_OK(t.putText("TABZUSATZ", "0532013000;DE02120300000000202051"));
      ZEV_EXPECT_OK(t.commit());
      ZEV_EXPECT_OK(t.unlockAll());
    }
    addPerson("1000042", "Müller", "Jürgen", eur(60));
    addPerson("1000043", "Schmidt", "Anna", eur(48));
    addPerson("1000044", "Meier", "Hans", eur(60));
    addPerson("1000045", "Meier", "Hans", eur(60));
    addPerson("1000046", "Weiß", "Renate", eur(60));
    addPerson("1000047", "Özdemir", "Ayla", eur(72));
    addPerson("1000048", "Blümel", "Zoë", eur(60));
    expect("1000000047112", "1000046", eur(60));
  }

  void addPerson(const std::string& nr, const std::string& name, const std::string& first, Money open) {
    addMember(nr, "A", open, [&](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("NAME", name));
      ZEV_EXPECT_OK(a.putText("VNAME", first));
      // As every saved member has it: the name matching looks members up by it.
      ZEV_EXPECT_OK(a.putText("KEYNAME", common::nameSearchKey(name + first)));
    });
  }

  // An expected payment of a reminder run in BAZ: the dues only.
  void expect(const std::string& reference, const std::string& nr, Money dues) {
    payments::ExpectedPayment x;
    x.memberNumber = nr;
    x.reference = reference;
    x.kind = "M";
    x.created = today;
    x.dues = dues;
    ZEV_EXPECT_OK(payments::ExpectedPayments(table("BAZ")).write(x));
  }
  // Whether the expected payment of a reference is marked booked.
  bool expectedBooked(const std::string& reference) {
    auto found = payments::ExpectedPayments(table("BAZ")).findByReference(reference);
    return found.isOk() && *found && (*found)->isBooked();
  }

  // The look-ups the dialog hands in, over BAZ.
  payments::booking::ExpectedPaymentLookup lookup() { return payments::booking::bazLookup(table("BAZ")); }

  payments::booking::StatementTables statementTables() {
    return {table("MT940"), table("KTOAUSZ"), table("ZAHLERKT"), table("TABELLE"), tables()};
  }

  // Reads the bytes as the dialog's import does and imports them.
  Result<payments::booking::ImportResult> import(const std::string& bytes, const std::string& name = "auszug.sta",
                                                 bool stopOnUnknownAccount = false) {
    payments::statements::ParseOptions options;
    options.currentYear = 2026;
    ZEV_ASSIGN_OR_RETURN(auto file, payments::statements::parseStatementBytes(bytes, name, options));
    auto t = statementTables();
    ZEV_RETURN_IF_ERROR(payments::booking::removeBookedRows(t.mt940));
    ZEV_ASSIGN_OR_RETURN(auto members, payments::booking::MemberIndex::lookingUp(t.debit.mitglied, &t.debit.mitgbank));
    ZEV_ASSIGN_OR_RETURN(auto payers, payments::booking::PayerAccounts::load(t.zahlerkt));
    ZEV_ASSIGN_OR_RETURN(auto routes, payments::booking::PaymentRoutes::load(t.tabelle));
    payments::booking::ImportRequest r;
    r.clerk = "MU";
    r.today = today;
    r.expected = lookup();
    r.stopOnUnknownAccount = [&](const std::string& account) {
      asked.push_back(account);
      return stopOnUnknownAccount;
    };
    return payments::booking::importStatements(t, file, members, payers, routes, r);
  }

  std::vector<payments::booking::StatementRow> rows() {
    std::vector<payments::booking::StatementRow> out;
    xbase::WorkArea& a = table("MT940");
    EXPECT_TRUE(a.setOrder(0).isOk());
    for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1)) {
      if (a.isDeleted()) continue;
      auto r = payments::booking::StatementRow::read(a);
      EXPECT_TRUE(r.isOk());
      if (r.isOk()) out.push_back(*r);
    }
    return out;
  }

  std::vector<uint32_t> allRows() {
    std::vector<uint32_t> out;
    for (const auto& r : rows()) out.push_back(r.recNo);
    return out;
  }

  payments::booking::StatementBookingRequest bookingRequest(std::vector<uint32_t> selected) {
    payments::booking::StatementBookingRequest r;
    r.rows = std::move(selected);
    r.facts = facts;
    r.today = today;
    r.clearDunning = true;
    r.accountingYear = 2026;
    r.expected = lookup();
    return r;
  }

  Result<payments::booking::StatementBookingResult> book(const payments::booking::StatementBookingRequest& r) {
    auto t = statementTables();
    return payments::booking::bookStatementRows(t, ui, r);
  }

  std::vector<std::string> asked;
};

}  // namespace zev::test
