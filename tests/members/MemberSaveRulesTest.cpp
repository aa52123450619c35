// The rules of saving a member, without the dialog: the checks of the
// entries in the order the clerk meets them, what a changed end of
// membership books, and the bookings of the dues charged again.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/StringUtil.h"

#include "members/MemberDuesBooking.h"
#include "members/MemberSaveCheck.h"
#include "members/MembershipEnd.h"
#include "MembersFixture.h"

namespace zev::members {
namespace {

using test::MembersTest;
using Field = MemberSaveCheck::Field;
using Kind = MemberSaveCheck::Kind;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }
Money eur(int64_t cents) { return Money::fromCents(cents); }
const MemberDues::Years kYears{d(2026, 1, 1), d(2025, 1, 1), d(2024, 1, 1), d(2023, 1, 1), d(2027, 1, 1)};

class SaveCheck : public MembersTest {
 protected:
  SaveCheck() {
    addMember("1000001", "Muster", "Max", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putDate("GEBDAT", d(1970, 3, 12)).isOk()); });
  }
  // A new member as the clerk fills the dialog: nothing missing.
  static MemberSaveCheck::Entries newMember() {
    MemberSaveCheck::Entries e;
    e.isNew = true;
    e.nr = "1000002";
    e.name = "Wróbel";
    e.vname = "Jan";
    e.plz = "50667";
    e.klasse = "A";
    e.gebdat = d(1980, 5, 1);
    e.aufn = d(2026, 3, 2);
    e.btgab = d(2026, 4, 1);
    return e;
  }
  MemberSaveCheck::Context context() {
    MemberSaveCheck::Context c;
    c.today = today;
    c.currentYear = 2026;
    c.members = &ws.table("MITGLIED");
    c.numberFormat = MemberNumberFormat("12", "9999999");
    return c;
  }
  std::optional<MemberSaveCheck::Finding> first(const MemberSaveCheck::Entries& e,
                                               const std::set<frs::Id>& accepted = {}) {
    MemberSaveCheck check(e, context());
    if (auto f = check.person(accepted)) return f;
    return check.membership(accepted);
  }
};

TEST_F(SaveCheck, EachMissingOrWrongEntryStopsAtItsField) {
  struct Case {
    const char* what;
    std::function<void(MemberSaveCheck::Entries&)> change;
    frs::Id id;
    Field field;
  };
  const Case cases[] = {
      {"no number", [](auto& e) { e.nr = ""; }, frs::kNummerFehlt, Field::kMitgnr},
      {"number taken", [](auto& e) { e.nr = "1000001"; }, frs::kNummerVorhanden, Field::kMitgnr},
      {"number shorter than the picture", [](auto& e) { e.nr = "10005"; }, frs::kNummerFormat, Field::kMitgnr},
      {"no name", [](auto& e) { e.name = e.vname = ""; }, frs::kNameFehlt, Field::kName},
      {"no class", [](auto& e) { e.klasse = ""; }, frs::kKeineKlasse, Field::kBeitart},
      {"younger than 16", [](auto& e) { e.gebdat = d(2015, 1, 1); }, frs::kJuenger16, Field::kGebdat},
      {"no admission", [](auto& e) { e.aufn = Date(); }, frs::kAufnahmeFehlt, Field::kAufndat},
      {"dues start too late", [](auto& e) { e.btgab = d(2028, 1, 1); }, frs::kVordatieren, Field::kBtgab},
      {"no dues start", [](auto& e) { e.btgab = Date(); }, frs::kBtgabFehlt, Field::kBtgab},
      {"end before start", [](auto& e) { e.endem = d(2026, 3, 31); }, frs::kEndeVorBtgab, Field::kEndem},
      {"exemption taken back",
       [](auto& e) {
         e.isNew = false;
         e.oldExempt = true;
       },
       frs::kFreistellung, Field::kKzbfrei},
  };
  EXPECT_FALSE(first(newMember()).has_value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemberSaveCheck::Entries e = newMember();
    c.change(e);
    auto f = first(e);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->id, c.id);
    EXPECT_EQ(f->field, c.field);
    EXPECT_EQ(f->kind, Kind::kStop);
    if (c.id == frs::kNummerFormat)
      EXPECT_EQ(f->text, "Mitgl.-Nr. >10005< passt nicht zum Format der Mitgliedsnummern (7 Stellen).");
    else
      EXPECT_EQ(f->text, saveCheckText(c.id, c.id == frs::kNummerVorhanden ? "1000001" : ""));
  }
}

TEST_F(SaveCheck, AQuestionAcceptedLetsTheCheckGoOn) {
  MemberSaveCheck::Entries e = newMember();
  e.name = "Muster";
  e.vname = "Max";
  e.gebdat = d(1970, 3, 12);
  e.plz = "";
  auto f = first(e);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->id, frs::kGleicherName);
  EXPECT_EQ(f->kind, Kind::kYesNo);
  EXPECT_EQ(f->defaultButton, 1) << "the same person: \"Nein\" is the default";
  EXPECT_EQ(f->text, saveCheckText(frs::kGleicherName, "1000001"));
  f = first(e, {frs::kGleicherName});
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->id, frs::kPlzFehlt);
  EXPECT_EQ(f->kind, Kind::kOkCancel);
  EXPECT_FALSE(first(e, {frs::kGleicherName, frs::kPlzFehlt}).has_value());
}

TEST(MembershipEndPlan, WhatSettingMovingOrClearingTheEndBooks) {
  using K = MembershipEnd::Kind;
  MembershipEnd::Member base;
  base.klasse = "A";
  base.yearly = {eur(7200), eur(7200), eur(7200), eur(7200)};
  base.open = {eur(6000), Money(), Money(), Money()};
  base.jahrw = "6";  // debited for 2026
  struct Case {
    const char* what;
    std::function<void(MembershipEnd::Member&)> change;
    K kind;
    Money amount;
  };
  const Case cases[] = {
      {"unchanged", [](auto&) {}, K::kNone, Money()},
      {"ended on 30.06.", [](auto& m) { m.newEnd = d(2026, 6, 30); }, K::kCredit, eur(3600)},
      {"end after this year", [](auto& m) { m.newEnd = d(2027, 6, 30); }, K::kNone, Money()},
      {"short membership", [](auto& m) { m.newEnd = d(2026, 6, 30); m.klasse = "K"; }, K::kNone, Money()},
      {"exempted", [](auto& m) { m.exempt = true; m.openNext = eur(500); }, K::kCredit, eur(6500)},
      // Moving the end later charges the months between the ends back, as
      // moving it earlier credits them.
      {"moved from 30.06. to 30.09.",
       [](auto& m) {
         m.oldEnd = d(2026, 6, 30);
         m.newEnd = d(2026, 9, 30);
       },
       K::kChargeBack, eur(1800)},
      {"moved from 30.09. to 31.03.",
       [](auto& m) {
         m.oldEnd = d(2026, 9, 30);
         m.newEnd = d(2026, 3, 31);
       },
       K::kCredit, eur(3600)},
      {"moved from 30.06. into next year",
       [](auto& m) {
         m.oldEnd = d(2026, 6, 30);
         m.newEnd = d(2027, 3, 31);
       },
       K::kChargeBack, eur(3600)},
      {"cleared after the debit",
       [](auto& m) { m.oldEnd = d(2026, 6, 30); }, K::kChargeBack, eur(3600)},
      {"cleared before the debit",
       [](auto& m) {
         m.oldEnd = d(2026, 6, 30);
         m.jahrw = "5";
       },
       K::kReactivate, Money()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MembershipEnd::Member m = base;
    c.change(m);
    MembershipEnd::Plan p = MembershipEnd::plan(m, kYears, "K");
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.amount, c.amount);
  }
  MembershipEnd::Member exempted = base;
  exempted.exempt = true;
  EXPECT_EQ(MembershipEnd::plan(exempted, kYears, "K").currentText, "BEITRAGSFREI");
}

struct JournalRow {
  std::string text, zahlweg;
  Money soll, haben;
};

class DuesBooking : public MembersTest {
 protected:
  std::vector<JournalRow> journalOf(xbase::WorkArea& j, const std::string& nr) {
    std::vector<JournalRow> rows;
    EXPECT_TRUE(j.goTop().isOk());
    while (!j.eof()) {
      if (trim(j.getText("MITGNR").valueOr("")) == nr)
        rows.push_back({std::string(trim(j.getText("BUTEXT").valueOr(""))),
                        std::string(trim(j.getText("ZAHLWEG").valueOr(""))), j.getMoney("SOLL").valueOr(Money()),
                        j.getMoney("HABEN").valueOr(Money())});
      if (!j.skip().isOk()) break;
    }
    return rows;
  }
};

TEST_F(DuesBooking, DuesChargedAgainRaiseTheOpenAmountAndAreDebited) {
  addMember("1000001", "Muster", "Max", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putMoney("BTRG", eur(7200)).isOk());
    EXPECT_TRUE(a.putMoney("OBTRG", eur(2400)).isOk());
  });
  xbase::WorkArea& m = ws.table("MITGLIED");
  ZEV_ASSERT_OK(m.setOrder("IMITGNR"));
  ASSERT_TRUE(*m.seek(xbase::SeekKey::ofText("1000001")));
  ZEV_ASSERT_OK(m.lockCurrent());
  xbase::WorkArea& journal = ws.table("JOURNAL");
  common::AppFacts f = facts;
  f.cMitgnr = "1000001";
  MemberDuesBooking booking(ws.ui, f, m, &journal, today, kYears);
  EXPECT_TRUE(booking.reactivate({eur(3600), false, true}));
  ZEV_ASSERT_OK(m.unlockRecord(m.recNo()));
  EXPECT_EQ(m.getMoney("OBTRG").valueOr(Money()), eur(6000));
  EXPECT_EQ(m.getMoney("BTRG").valueOr(Money()), eur(7200)) << "a correction keeps the yearly amount";
  EXPECT_EQ(std::string(trim(m.getText("JAHRW").valueOr(""))), "") << "the debit run still reaches the member";
  auto rows = journalOf(journal, "1000001");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, "BEITRAGSKORREKTUR");
  EXPECT_EQ(rows[0].soll, eur(-3600)) << "a debit: SOLL = -amount";
}

}  // namespace
}  // namespace zev::members
