// A workstation on a new data set (association "12", 2 March 2026) for the
// tests of the payment rules: the scripted person, a data session, the
// clerk's facts, the tables opened through the table object, and helpers
// that write member, dues, bank and journal rows as the dialogs would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/AppFacts.h"
#include "data/DataSession.h"
#include "data/SharedTable.h"
#include "payments/DuesTables.h"
#include "support/Clerk.h"
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

namespace zev::test {

inline Money eur(double euro) { return Money::fromCents(static_cast<int64_t>(euro * 100 + (euro < 0 ? -0.5 : 0.5))); }
inline Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

class PaymentsTest : public ::testing::Test {
 protected:
  PaymentsTest() {
    copyTemplateDataSet(dir.path());
    // The tests bring their own dues rows instead of the delivered ones.
    xbase::WorkArea& beitrag = table("BEITRAG");
    for (Status s = beitrag.goTop(); s.isOk() && !beitrag.eof(); s = beitrag.skip(1)) {
      EXPECT_TRUE(beitrag.lockCurrent().isOk());
      EXPECT_TRUE(beitrag.deleteRecord().isOk());
    }
    EXPECT_TRUE(beitrag.unlockAll().isOk());
  }

  // Opens a table of the data set shared (the same object for a second call).
  xbase::WorkArea& table(const std::string& name) {
    auto t = data::SharedTable::open(session, (dir.path() / (name + ".DBF")).string());
    EXPECT_TRUE(t->lOK) << name;
    opened.push_back(t);
    return *t->area();
  }

  payments::DuesTables dues() {
    return {table("MITGLIED"), table("JOURNAL"), table("MITGBANK"), table("RECHTSCH"), table("BEITRAG")};
  }

  using Fill = std::function<void(xbase::WorkArea&)>;
  // Appends a row, fills it and writes it.
  uint32_t append(const std::string& name, const Fill& fill) {
    xbase::WorkArea& a = table(name);
    EXPECT_TRUE(a.appendBlank().isOk()) << name;
    fill(a);
    const uint32_t rec = a.recNo();
    EXPECT_TRUE(a.commit().isOk());
    EXPECT_TRUE(a.unlockRecord(rec).isOk());
    return rec;
  }

  void addRate(char art, const std::string& klasse, Money amount, Date from) {
    append("BEITRAG", [&](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("ART", std::string(1, art)));
      ZEV_EXPECT_OK(a.putText("KLASSE", klasse));
      ZEV_EXPECT_OK(a.putMoney("BETRAG", amount));
      ZEV_EXPECT_OK(a.putDate("GUELTIGVON", from));
      ZEV_EXPECT_OK(a.putText("DATKEY", from.toDtos()));
    });
  }

  // A member of a dues class paying since an earlier year.
  uint32_t addMember(const std::string& nr, const std::string& klasse, Money yearly, const Fill& more = {}) {
    return append("MITGLIED", [&](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("MITGNR", nr));
      ZEV_EXPECT_OK(a.putText("NAME", "Muster"));
      ZEV_EXPECT_OK(a.putText("VNAME", "Max"));
      ZEV_EXPECT_OK(a.putText("BEITART", klasse));
      ZEV_EXPECT_OK(a.putMoney("BTRG", yearly));
      ZEV_EXPECT_OK(a.putMoney("OBTRG", yearly));
      ZEV_EXPECT_OK(a.putDate("BTGAB", d(2020, 1, 1)));
      ZEV_EXPECT_OK(a.putMoney("ZAHLRATE", yearly));
      if (more) more(a);
    });
  }

  uint32_t addBank(const std::string& nr, const Fill& more = {}) {
    return append("MITGBANK", [&](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("MITGNR", nr));
      ZEV_EXPECT_OK(a.putText("MNDTFOLGE", "001"));
      ZEV_EXPECT_OK(a.putText("KTOINH", "Muster, Max"));
      ZEV_EXPECT_OK(a.putText("KTONR", "000532013000"));
      ZEV_EXPECT_OK(a.putText("BLZ", "37040044"));
      ZEV_EXPECT_OK(a.putText("BANK", "Commerzbank"));
      ZEV_EXPECT_OK(a.putText("IBANNR", "DE89 3704 0044 0532 0130 00"));
      ZEV_EXPECT_OK(a.putText("BIC", "COBADEFFXXX"));
      ZEV_EXPECT_OK(a.putText("ZAHLRYMS", "1"));
      ZEV_EXPECT_OK(a.putDate("MANDATDAT", d(2020, 1, 1)));
      if (more) more(a);
    });
  }

  // Positions a table on a member's row through its first order.
  void seekMember(xbase::WorkArea& a, const std::string& nr) {
    ZEV_ASSERT_OK(a.setOrder(1));
    auto found = a.seek(xbase::SeekKey::ofText(utf8ToCp850(nr)));
    ASSERT_TRUE(found.isOk() && *found) << nr;
  }

  std::string text(xbase::WorkArea& a, const char* field) { return a.getText(field).valueOr("?"); }
  Money money(xbase::WorkArea& a, const char* field) { return a.getMoney(field).valueOr(Money::fromCents(-999999)); }

  struct JournalRow {
    std::string mitgnr, buchart, zahlweg, butext, sachb;
    Date budat;
    Money soll, haben;
  };
  std::vector<JournalRow> journalOf(const std::string& nr) {
    std::vector<JournalRow> rows;
    xbase::WorkArea& j = table("JOURNAL");
    EXPECT_TRUE(j.setOrder(0).isOk());
    for (Status s = j.goTop(); s.isOk() && !j.eof(); s = j.skip(1)) {
      if (text(j, "MITGNR") != nr) continue;
      rows.push_back({text(j, "MITGNR"), text(j, "BUCHART"), text(j, "ZAHLWEG"), text(j, "BUTEXT"), text(j, "SACHB"),
                      j.getDate("BUDAT").valueOr(Date()), money(j, "SOLL"), money(j, "HABEN")});
    }
    return rows;
  }

  TempDir dir{"zevpayments"};
  ScriptedUi ui;
  data::DataSession session{Platform::system(), ui};
  common::AppFacts facts = clerkFacts();
  std::vector<data::SharedTable::Ptr> opened;
  Date today = d(2026, 3, 2);
};

}  // namespace zev::test
