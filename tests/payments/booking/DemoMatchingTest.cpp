// How well the assignment rules do on the demo data set: statements made
// from its members the way members really pay (number first, number in the
// text, only the name, the name misspelt, from an account remembered
// earlier, with the reference of a reminder) plus strangers' transfers.
// Every credit is either assigned to the member who paid or left open for
// the treasurer: an assignment to the wrong member must never happen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StatementBookingFixture.h"
#include "data/DataSession.h"
#include "demo/DemoDataSet.h"
#include "payments/ExpectedPayments.h"
#include "payments/booking/BazLookup.h"
#include "payments/booking/PaymentMatcher.h"
#include "payments/debit/DebitDataSet.h"
#include "support/NewDataSet.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using namespace payments::booking;

struct DemoMember {
  std::string number, name, first, iban;
};

// The surname with its last letter left out, as typed in a hurry.
std::string misspelt(const std::string& name) {
  if (name.size() < 4 || static_cast<unsigned char>(name.back()) >= 0x80) return name + "x";
  return name.substr(0, name.size() - 1);
}

TEST(DemoMatching, EveryCreditGoesToItsPayerOrStaysOpen) {
  TempDir dir{"zevdemomatch"};
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  demo::DemoOptions o;
  o.members = 400;
  o.today = Date::fromYmd(2026, 3, 2);
  o.passwordIterations = 1000;
  const fs::path data = dir.path() / "demo";
  ASSERT_TRUE(demo::DemoDataSet::create(session, deliveredSchema(), fs::path(ZEV_SOURCE_DIR) / "datasets", data, o)
                  .isOk());
  auto set = payments::debit::DebitDataSet::open(session.env(), data);
  ASSERT_TRUE(set.isOk()) << set.status().message();
  xbase::WorkArea* mt940 = *session.env().open(data / "MT940.DBF");
  xbase::WorkArea* ktoausz = *session.env().open(data / "KTOAUSZ.DBF");
  xbase::WorkArea* zahlerkt = *session.env().open(data / "ZAHLERKT.DBF");
  xbase::WorkArea* tabelle = *session.env().open(data / "TABELLE.DBF");

  std::map<std::string, std::string> ibanOf;
  for (Status s = set->mitgbank->goTop(); s.isOk() && !set->mitgbank->eof(); s = set->mitgbank->skip())
    ibanOf[std::string(trim(set->mitgbank->getText("MITGNR").valueOr("")))] =
        compactIban(set->mitgbank->getText("IBANNR").valueOr(""));
  std::vector<DemoMember> members;
  for (Status s = set->mitglied->goTop(); s.isOk() && !set->mitglied->eof(); s = set->mitglied->skip()) {
    DemoMember m{std::string(trim(set->mitglied->getText("MITGNR").valueOr(""))),
                 std::string(trim(set->mitglied->getText("NAME").valueOr(""))),
                 std::string(trim(set->mitglied->getText("VNAME").valueOr(""))), {}};
    m.iban = ibanOf[m.number];
    members.push_back(m);
  }
  ASSERT_EQ(members.size(), 400u);

  // The expected payments of a reminder run for every sixth member, in the
  // data set's table of expected transfers as the dunning run writes them.
  xbase::WorkArea* baz = *session.env().open(data / "BAZ.DBF");
  payments::ExpectedPayments expected(*baz);
  ExpectedPaymentLookup lookup = bazLookup(*baz);

  // The statement: one credit per member in one of the ways members pay,
  // and a stranger's transfer after every tenth.
  std::string entries;
  std::vector<std::string> payerOf;  // "" for a stranger
  for (size_t i = 0; i < members.size(); ++i) {
    const DemoMember& m = members[i];
    const std::string payer = m.first + " " + m.name;
    std::string entry;
    switch (i % 6) {
      case 0: entry = mt940Entry("C", "60,00", "166", {"SVWZ+" + m.number + " Beitrag 2026"}, payer); break;
      case 1:
        entry = mt940Entry("C", "60,00", "166", {"SVWZ+Mitgliedsbeitrag", "Nr. " + m.number}, m.name + ", " + m.first);
        break;
      case 2: entry = mt940Entry("C", "60,00", "166", {"SVWZ+Jahresbeitrag"}, payer); break;
      case 3: entry = mt940Entry("C", "60,00", "166", {"SVWZ+Beitrag"}, m.first + " " + misspelt(m.name)); break;
      case 4: {
        if (!m.iban.empty()) {
          ASSERT_TRUE(PayerAccounts::remember(*zahlerkt, {0, m.number, m.iban, "Konto " + m.number, o.today, "DE"})
                          .isOk());
        }
        entry = mt940Entry("C", "60,00", "166", {"SVWZ+Beitrag fuer Familie"}, "Kontoinhaber " + m.number, m.iban);
        break;
      }
      default: {
        const std::string ref = "10000" + m.number + "3";
        payments::ExpectedPayment x;
        x.memberNumber = m.number;
        x.reference = ref;
        x.kind = "M";
        x.created = o.today;
        x.dues = Money::fromCents(6000);
        ASSERT_TRUE(expected.write(x).isOk());
        entry = mt940Entry("C", "60,00", "166", {"SVWZ+Mahnung " + ref.substr(0, 6) + " " + ref.substr(6)}, "Zahler");
        break;
      }
    }
    entries += entry;
    payerOf.push_back(m.number);
    if (i % 10 == 9) {
      entries += mt940Entry("C", "25,00", "166", {"SVWZ+Spende Sommerfest " + std::to_string(i)},
                            "Nachbarschaftshilfe Nord e.V.");
      payerOf.push_back("");
    }
  }

  // Into payment route "G" goes the association's account.
  for (Status s = tabelle->goTop(); s.isOk() && !tabelle->eof(); s = tabelle->skip())
    if (trim(tabelle->getText("TYP").valueOr("")) == "ZWEG" && trim(tabelle->getText("TABNR").valueOr("")) == "G") {
      ZEV_ASSERT_OK(tabelle->lockCurrent());
      ZEV_ASSERT_OK(tabelle->putText("TABZUSATZ", "0532013000"));
      ZEV_ASSERT_OK(tabelle->commit());
      ZEV_ASSERT_OK(tabelle->unlockAll());
    }
  payments::statements::ParseOptions options;
  options.currentYear = 2026;
  auto file = payments::statements::parseStatementBytes(mt940Statement(entries), "demo.sta", options);
  ASSERT_TRUE(file.isOk()) << file.status().message();
  auto index = MemberIndex::load(*set->mitglied, set->mitgbank);
  auto payers = PayerAccounts::load(*zahlerkt);
  auto routes = PaymentRoutes::load(*tabelle);
  ASSERT_TRUE(index.isOk() && payers.isOk() && routes.isOk());
  StatementTables t{*mt940, *ktoausz, *zahlerkt, *tabelle, set->tables()};
  ImportRequest r;
  r.today = o.today;
  r.expected = lookup;
  auto imported = importStatements(t, *file, *index, *payers, *routes, r);
  ASSERT_TRUE(imported.isOk()) << imported.status().message();
  ASSERT_EQ(imported->imported, static_cast<int>(payerOf.size()));

  int correct = 0, wrong = 0, open = 0;
  std::map<char, int> byRule;
  size_t i = 0;
  for (Status s = mt940->goTop(); s.isOk() && !mt940->eof(); s = mt940->skip(), ++i) {
    auto row = StatementRow::read(*mt940);
    ASSERT_TRUE(row.isOk());
    if (!row->assigned()) {
      ++open;
    } else if (row->memberNumber == payerOf[i]) {
      ++correct;
      ++byRule[row->rule];
    } else {
      ++wrong;
      ADD_FAILURE() << "Umsatz " << i << " (" << row->payer << ") dem Mitglied " << row->memberNumber
                    << " statt " << (payerOf[i].empty() ? "niemandem" : payerOf[i]) << " zugeordnet";
    }
  }
  EXPECT_EQ(wrong, 0);

  // The dialog looks members up through the orders of MITGLIED instead of
  // reading them all: every credit goes to the same member by the same rule,
  // and every account to the same members.
  auto lookedUp = MemberIndex::lookingUp(*set->mitglied, set->mitgbank);
  ASSERT_TRUE(lookedUp.isOk()) << lookedUp.status().message();
  PaymentMatcher whole(*index, *payers, lookup, ""), asking(*lookedUp, *payers, lookup, "");
  for (const auto& statement : file->statements)
    for (const auto& e : statement.entries) {
      auto a = whole.match(e), b = asking.match(e);
      ASSERT_TRUE(a.isOk() && b.isOk());
      EXPECT_EQ(a->memberNumber, b->memberNumber) << e.counterpartyName;
      EXPECT_EQ(a->rule, b->rule) << e.counterpartyName;
    }
  for (const DemoMember& m : members) EXPECT_EQ(index->byAccount(m.iban), lookedUp->byAccount(m.iban)) << m.number;
  ZEV_EXPECT_OK(lookedUp->lookupStatus());
  // Number first, number with name, remembered account and reference always
  // find their member; the name alone does unless two members share it; a
  // misspelt name and the strangers stay open.
  EXPECT_GE(correct, 240);
  EXPECT_GE(open, 100);
  std::string rules;
  for (const auto& [rule, n] : byRule) rules += std::string(1, rule) + "=" + std::to_string(n) + " ";
  RecordProperty("correct", correct);
  RecordProperty("open", open);
  std::printf("Demo matching: %d credits, %d assigned correctly (%s), %d wrongly, %d left open\n",
              static_cast<int>(payerOf.size()), correct, rules.c_str(), wrong, open);
}

}  // namespace
}  // namespace zev::test
