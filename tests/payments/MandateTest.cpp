// SEPA mandates as the bank dialog and the SEPA master dialog change them:
// the old bank data a change leaves for the next SEPA file, "Mandate
// erzeugen", and mandates that lapse after 36 months without a debit.
#include <gtest/gtest.h>

#include "common/BookingFunctions.h"
#include "payments/MandateGeneration.h"
#include "payments/MandateLapse.h"
#include "payments/OldBankData.h"
#include "payments/PaymentsFixture.h"
#include "payments/SepaMandate.h"

namespace zev::payments {
namespace {

using test::d;
using test::eur;

constexpr const char* kGlid = "DE98ZZZ09999999999";

class Mandates : public test::PaymentsTest {
 protected:
  // The bank dialog's save: snapshot, change, old data when something the
  // bank knows changed, write.
  std::string change(const std::string& nr, const std::function<void(xbase::WorkArea&)>& edit, bool bicIsBankChange,
                     Date at) {
    xbase::WorkArea& bank = table("MITGBANK");
    seekMember(bank, nr);
    EXPECT_TRUE(bank.lockCurrent().isOk());
    auto before = BankSnapshot::read(bank);
    edit(bank);
    auto after = BankSnapshot::read(bank);
    MandateChange c = SepaMandate::detect(*before, *after, bicIsBankChange);
    std::string key;
    if (c.any()) {
      auto k = OldBankData::save(table("BANKOLD"), bank, *before, kGlid, c, at);
      EXPECT_TRUE(k.isOk()) << k.status().message();
      key = k.valueOr("");
    }
    EXPECT_TRUE(bank.unlockAll().isOk());
    return key;
  }

  MandateAmendment amendmentOf(const std::string& nr) {
    xbase::WorkArea& bank = table("MITGBANK");
    seekMember(bank, nr);
    auto a = OldBankData::amendmentFor(table("BANKOLD"), text(bank, "KEYBANKOLD"));
    EXPECT_TRUE(a.isOk()) << a.status().message();
    return a.valueOr(MandateAmendment{});
  }

  int oldRows() { return static_cast<int>(*table("BANKOLD").lastRec()); }
};

TEST_F(Mandates, ANewIbanAtAnotherBankLeavesOldDataForTheAmendment) {
  addBank("1000001", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putDecimal("SEQTYPE", Decimal::fromInt(1))); });
  const std::string key = change("1000001", [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("BLZ", "50010517"));
    ZEV_EXPECT_OK(a.putText("KTONR", "000012345678"));
    ZEV_EXPECT_OK(a.putText("IBANNR", "DE43 5001 0517 0012 3456 78"));
    ZEV_EXPECT_OK(a.putText("BIC", "INGDDEFFXXX"));
  }, true, today);
  EXPECT_EQ(key, "DE98ZZZ09999999999" + std::string("1000001     ") + "001" + "20260302");
  ASSERT_EQ(oldRows(), 1);
  xbase::WorkArea& old = table("BANKOLD");
  ZEV_ASSERT_OK(old.goTop());
  EXPECT_EQ(text(old, "IBANNR"), "DE89 3704 0044 0532 0130 00");
  EXPECT_EQ(text(old, "BIC"), "COBADEFFXXX");
  EXPECT_EQ(text(old, "BLZ"), "37040044");
  EXPECT_EQ(text(old, "KTOINHABER"), "Muster, Max");
  EXPECT_EQ(old.getDecimal("STATUSLS")->rescaled(0).units(), 1);
  EXPECT_TRUE(*old.getLogical("IBANISOLD"));
  EXPECT_TRUE(*old.getLogical("BICISOLD"));
  EXPECT_FALSE(*old.getLogical("MNDTISOLD"));
  EXPECT_FALSE(*old.getLogical("ERLEDIGT"));

  xbase::WorkArea& bank = table("MITGBANK");
  seekMember(bank, "1000001");
  EXPECT_EQ(text(bank, "KEYBANKOLD"), key);
  EXPECT_EQ(bank.getDate("ALTKTODATE").valueOr(Date()), today);

  MandateAmendment a = amendmentOf("1000001");
  EXPECT_EQ(a.indicator, MandateAmendment::Indicator::True);
  EXPECT_TRUE(a.otherBank);  // OrgnlDbtrAcct "SMNDA"
  EXPECT_FALSE(a.originalMandateId.has_value());

  // The booking of the debit that reported it closes it.
  ZEV_ASSERT_OK(OldBankData::markReported(table("BANKOLD"), key));
  EXPECT_EQ(amendmentOf("1000001").indicator, MandateAmendment::Indicator::False);
}

TEST_F(Mandates, ANewReferenceReportsTheOriginalMandateId) {
  addBank("1000002");
  change("1000002", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("MNDTFOLGE", "002")); }, false, today);
  MandateAmendment a = amendmentOf("1000002");
  EXPECT_EQ(a.indicator, MandateAmendment::Indicator::True);
  EXPECT_EQ(a.originalMandateId, "1000002/001");
  EXPECT_FALSE(a.otherBank);
}

TEST_F(Mandates, WhatCountsAsAChange) {
  addBank("1000003");
  // Only the BIC, and the clerk says it is no change of bank: no old data.
  EXPECT_EQ(change("1000003", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("BIC", "COBADEFF370")); }, false, today),
            "");
  // Only the account holder: nothing the bank keeps.
  EXPECT_EQ(change("1000003", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("KTOINH", "Muster, Erika")); }, true,
                   today),
            "");
  EXPECT_EQ(oldRows(), 0);
  EXPECT_EQ(amendmentOf("1000003").indicator, MandateAmendment::Indicator::False);
}

TEST_F(Mandates, ASecondChangeOfTheSameDayPointsAtTheRecordThatHoldsTheOldData) {
  addBank("1000004");
  const std::string first =
      change("1000004", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("MNDTFOLGE", "002")); }, false, today);
  const std::string second = change("1000004", [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("IBANNR", "DE43 5001 0517 0012 3456 78"));
  }, false, today);
  EXPECT_EQ(oldRows(), 1);
  EXPECT_EQ(second, first);
  MandateAmendment a = amendmentOf("1000004");
  EXPECT_EQ(a.indicator, MandateAmendment::Indicator::True);
  EXPECT_EQ(a.originalMandateId, "1000004/001");  // what the bank knows
  EXPECT_TRUE(a.otherBank);
  // A change on a later day gets a record of its own.
  change("1000004", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("MNDTFOLGE", "003")); }, false, d(2026, 3, 9));
  EXPECT_EQ(oldRows(), 2);
}

TEST_F(Mandates, GeneratingMandatesKeepsOldDataAndAsksBeforeUsedOnes) {
  addBank("1000001", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putDecimal("SEQTYPE", Decimal::fromInt(1))); });
  addBank("1000002");                                                                     // never debited
  addBank("1000003", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("MNDTFOLGE", "002")); });  // has it already
  addBank("1000004", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("MNDTFOLGE", "")); });
  xbase::WorkArea& bank = table("MITGBANK");
  auto survey = MandateGeneration::survey(bank, "002", "", facts.cMDT);
  ZEV_ASSERT_OK(survey);
  EXPECT_EQ(survey->records, 4u);
  EXPECT_EQ(survey->toChange, 3u);
  EXPECT_EQ(survey->used, std::vector<std::string>{"1000001"});
  EXPECT_EQ(MandateGeneration::startQuestion("002"), "Alle Kontodaten erhalten die Mandatskennung >002<\r\nFortfahren?");

  // The clerk answers No to the used ones.
  common::BulkRun run({.progressEvery = 25, .keyField = "MITGNR"});
  auto r = MandateGeneration::run(bank, table("BANKOLD"), {"002", kGlid, "", false, today}, run, facts.cMDT);
  EXPECT_TRUE(r.run.complete());
  EXPECT_EQ(r.changed, 2u);
  EXPECT_EQ(MandateGeneration::endMessage(r), "2 Mandate erzeugt.\r\nAlte Bankdaten gespeichert: 1.");
  struct Case {
    const char* nr;
    const char* folge;
  } cases[] = {{"1000001", "001"}, {"1000002", "002"}, {"1000003", "002"}, {"1000004", "002"}};
  for (const auto& c : cases) {
    seekMember(bank, c.nr);
    EXPECT_EQ(text(bank, "MNDTFOLGE"), c.folge) << c.nr;
  }
  EXPECT_EQ(amendmentOf("1000002").originalMandateId, "1000002/001");
  EXPECT_EQ(amendmentOf("1000004").indicator, MandateAmendment::Indicator::False) << "there was no reference";

  // Then with the used ones.
  auto all = MandateGeneration::run(bank, table("BANKOLD"), {"002", kGlid, "", true, today}, run, facts.cMDT);
  EXPECT_EQ(all.changed, 1u);
  EXPECT_EQ(amendmentOf("1000001").originalMandateId, "1000001/001");
  EXPECT_FALSE(MandateGeneration::survey(bank, "0X2", "", facts.cMDT).isOk());
}

TEST_F(Mandates, OnlyTheMandantsMembersWhenThereAreSeveral) {
  addBank("A000001");
  addBank("B000001");
  std::vector<std::string> mandants{"A", "B"};
  EXPECT_TRUE(MandateGeneration::ofMandant("A000001", "A", mandants));
  EXPECT_FALSE(MandateGeneration::ofMandant("B000001", "A", mandants));
  EXPECT_TRUE(MandateGeneration::ofMandant("B000001", "", {""}));
  common::BulkRun run;
  auto r = MandateGeneration::run(table("MITGBANK"), table("BANKOLD"), {"005", kGlid, "B", true, today}, run, mandants);
  EXPECT_EQ(r.changed, 1u);
  seekMember(table("MITGBANK"), "A000001");
  EXPECT_EQ(text(table("MITGBANK"), "MNDTFOLGE"), "001");
}

TEST_F(Mandates, LapsedAndSoonLapsingMandates) {
  EXPECT_EQ(MandateLapse::lapsesOn(d(2023, 3, 1), d(2020, 1, 1)), d(2026, 3, 1));
  EXPECT_EQ(MandateLapse::lapsesOn(Date(), d(2024, 5, 10)), d(2027, 5, 10));
  EXPECT_EQ(MandateLapse::lapsesOn(d(2022, 1, 1), d(2024, 5, 10)), d(2027, 5, 10)) << "a newer mandate";
  EXPECT_TRUE(MandateLapse::lapsesOn(Date(), Date()).isEmpty());

  auto debit = [&](const char* nr, Date at, Money amount) {
    common::BookingOptions o;
    o.cZahlweg = "L";
    ZEV_EXPECT_OK(common::bookToJournal(ui, facts, table("JOURNAL"), nr, "01", -amount, at, "LASTSCHR. 1/2023", o));
  };
  addBank("1000001");  // last debit March 2023: lapsed on 1 March 2026
  debit("1000001", d(2023, 3, 1), eur(30));
  debit("1000001", d(2023, 2, 1), eur(30));
  addBank("1000002");  // last debit May 2023: lapses in May 2026
  debit("1000002", d(2023, 5, 20), eur(30));
  debit("1000002", d(2024, 1, 10), eur(-30));  // a returned debit does not count
  addBank("1000003");  // debited last month
  debit("1000003", d(2026, 2, 1), eur(30));
  addBank("1000004", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("ZAHLRYMS", "0")); });  // no direct debit
  addBank("1000005", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putDate("MANDATDAT", d(2023, 1, 15))); });  // never used

  auto rows = MandateLapse::query(table("MITGBANK"), table("JOURNAL"), today, 3);
  ZEV_ASSERT_OK(rows);
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].mitgnr, "1000001");
  EXPECT_TRUE((*rows)[0].lapsed);
  EXPECT_EQ((*rows)[0].lastDebit, d(2023, 3, 1));
  EXPECT_EQ((*rows)[0].reference, "1000001/001");
  EXPECT_EQ((*rows)[1].mitgnr, "1000002");
  EXPECT_FALSE((*rows)[1].lapsed);
  EXPECT_EQ((*rows)[1].lapsesOn, d(2026, 5, 20));
  EXPECT_EQ((*rows)[2].mitgnr, "1000005");
  EXPECT_TRUE((*rows)[2].lapsed);
  EXPECT_EQ(MandateLapse::lapseNotice((*rows)[0], today, 3), "Mandat seit 01.03.2026 erloschen (36 Monate ohne Lastschrift).");
  EXPECT_EQ(MandateLapse::lapseNotice((*rows)[1], today, 3), "Mandat erlischt am 20.05.2026.");
}

TEST(MandateTexts, ReferenceSequenceAndTables) {
  EXPECT_EQ(SepaMandate::reference("1000042     ", "001"), "1000042/001");
  for (const char* good : {"001", "A99", "z01"}) EXPECT_TRUE(SepaMandate::checkSequence(good).isOk()) << good;
  for (const char* bad : {"01", "0011", "AB1", "", "1 1"}) EXPECT_FALSE(SepaMandate::checkSequence(bad).isOk()) << bad;
  EXPECT_EQ(SepaMandate::tablesFor("01", true)->bank, "MITGBANK");
  EXPECT_EQ(SepaMandate::tablesFor("02", true)->old, "BNKOLD02");
  EXPECT_EQ(SepaMandate::tablesFor("02", false)->bank, "MITGBANK");
  EXPECT_EQ(SepaMandate::tablesFor("03", false).status().message(), "Mehr als 2 Inkassostellen nicht implementiert!");
}

}  // namespace
}  // namespace zev::payments
