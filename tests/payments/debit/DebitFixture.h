// A workstation on a new data set for the tests of the direct-debit run:
// the SEPA master row "01" of the association, members with German
// accounts and mandates signed in 2025, and the run's request for quarter
// 2 of 2026 written to a file in the test's folder.
#pragma once

#include <filesystem>
#include <string>

#include "payments/PaymentsFixture.h"
#include "payments/debit/DebitRun.h"
#include "payments/Iban.h"

namespace zev::test {

class DebitTest : public PaymentsTest {
 protected:
  DebitTest() {
    append("ZEVSEPA", [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("NRINKASSO", "01"));
      ZEV_EXPECT_OK(a.putText("ORTINKASSO", "Mieterverein Musterstadt e.V."));
      ZEV_EXPECT_OK(a.putText("GLID", "DE98ZZZ09999999999"));
      ZEV_EXPECT_OK(a.putText("IBANNR", "DE89 3704 0044 0532 0130 00"));
      ZEV_EXPECT_OK(a.putText("BIC", "COBADEFFXXX"));
      ZEV_EXPECT_OK(a.putDecimal("LFDSEPA", Decimal::fromInt(41)));
    });
  }

  payments::debit::DebitTables tables() {
    return {table("MITGLIED"), table("MITGBANK"), table("RECHTSCH"), table("JOURNAL"), table("LSCONTRL"),
            table("NONZAHL"),  table("ZEVSEPA"),  table("ZEVSTAM2"), table("BANKOLD")};
  }

  // A member with `yearly` dues open, paying by the rhythm from an account
  // of its own (the account number follows the member number).
  void addDebitMember(const std::string& nr, Money yearly, char rhythm, int seqType = 0,
                      const Fill& moreMember = {}, const Fill& moreBank = {}) {
    addMember(nr, "A", yearly, moreMember);
    const std::string konto = std::to_string(100000 + std::stoi(nr) % 800000);
    const std::string iban = payments::makeIban("37040044", konto).valueOr("");
    addBank(nr, [&](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("KTOINH", "Mitglied " + nr));
      ZEV_EXPECT_OK(a.putText("KTONR", konto));
      ZEV_EXPECT_OK(a.putText("IBANNR", iban));
      ZEV_EXPECT_OK(a.putText("ZAHLRYMS", std::string(1, rhythm)));
      ZEV_EXPECT_OK(a.putDecimal("SEQTYPE", Decimal::fromInt(seqType)));
      ZEV_EXPECT_OK(a.putDate("MANDATDAT", d(2025, 1, 15)));
      if (moreBank) moreBank(a);
    });
  }

  payments::debit::DebitRunRequest request(bool testRun = false) {
    payments::debit::DebitRunRequest r;
    r.slot = "A";
    r.settings.year = 2026;
    r.settings.quarter = 2;
    r.settings.accountingYear = 2026;
    r.dueDate = d(2026, 4, 2);
    r.fileName = dir.path() / "Lastschrift.xml";
    r.testRun = testRun;
    r.clerk = "ab";
    r.association = "12";
    r.today = today;
    r.createdUtc = DateTime{today, 8 * 3600, 0};
    return r;
  }

  payments::debit::DebitRunResult createRun(const payments::debit::DebitRunRequest& r, Platform& platform) {
    auto t = tables();
    common::BulkRun bulk({.progressEvery = 25, .onLocked = common::LockedRule::Stop, .keyField = "MITGNR"});
    auto result = payments::debit::createDebitRun(platform, t, r, bulk);
    EXPECT_TRUE(result.isOk()) << result.status().message();
    return result.isOk() ? *result : payments::debit::DebitRunResult{};
  }
  payments::debit::DebitRunResult createRun(const payments::debit::DebitRunRequest& r) {
    return createRun(r, Platform::system());
  }

  int runningNumber() {
    xbase::WorkArea& s = table("ZEVSEPA");
    EXPECT_TRUE(s.goTop().isOk());
    return static_cast<int>(s.getDecimal("LFDSEPA").valueOr(Decimal()).rescaled(0).units());
  }
};

}  // namespace zev::test
