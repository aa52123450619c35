// The association's data: the member count for the statistics as of the
// current month, the lines of its view, the debtor class's dues row and the
// check of the resubmission condition.
#include <gtest/gtest.h>

#include "MembersFixture.h"
#include "base/StringUtil.h"
#include "members/AssociationMemberCount.h"
#include "members/AssociationSettings.h"

namespace zev::test {
namespace {

using members::AssociationMemberCount;
using members::AssociationSettings;
using members::MemberCounts;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

class AssociationData : public MembersTest {
 protected:
  void member(const std::string& nr, Date admitted, Date left, const std::string& cls = "A", bool exempt = false,
              int copies = 0, const std::string& byMail = "") {
    addMember(nr, "Muster", "Max", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putDate("AUFNDAT", admitted).isOk());
      EXPECT_TRUE(a.putDate("ENDEM", left).isOk());
      EXPECT_TRUE(a.putText("BEITART", cls).isOk());
      EXPECT_TRUE(a.putLogical("KZBFREI", exempt).isOk());
      EXPECT_TRUE(a.putDecimal("ANZETK", Decimal::fromInt(copies)).isOk());
      EXPECT_TRUE(a.putText("VSZEITUNG", byMail).isOk());
    });
  }
  void bank(const std::string& nr, const std::string& rhythm, Date since, bool blocked) {
    ws.append("MITGBANK", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", nr).isOk());
      EXPECT_TRUE(a.putText("ZAHLRYMS", rhythm).isOk());
      EXPECT_TRUE(a.putDate("LSDATUM", since).isOk());
      EXPECT_TRUE(a.putLogical("MNDTSPERRE", blocked).isOk());
    });
  }
  void insurance(const std::string& nr, Date from, Date to) {
    ws.append("RECHTSCH", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", nr).isOk());
      EXPECT_TRUE(a.putDate("EINTR", from).isOk());
      EXPECT_TRUE(a.putDate("ENDER", to).isOk());
    });
  }
  Result<MemberCounts> count(const std::string& association, bool landlords = false) {
    members::MemberCountScope scope;
    scope.today = today;  // 2 March 2026
    scope.yearStart = d(2026, 1, 1);
    scope.debtorClass = "SD";
    scope.variant = data::AssociationVariant(association, landlords);
    return AssociationMemberCount::count({&ws.table("MITGLIED"), &ws.table("RECHTSCH"), &ws.table("MITGBANK"),
                                          &ws.table("EIGENTUM")},
                                         scope);
  }
};

TEST_F(AssociationData, TheCountTakesTheMembersOfTheCurrentMonth) {
  // Debiting, on paper and by e-mail, since 2020.
  member("1000001", d(2020, 1, 1), {}, "A", false, 1, "J");
  bank("1000001", "1", d(2020, 1, 1), false);
  insurance("1000001", d(2021, 1, 1), d(2026, 1, 31));  // ended before this month
  // Left last month; the insurance runs into this month.
  member("1000002", d(2019, 5, 1), d(2026, 2, 28));
  insurance("1000002", d(2021, 1, 1), d(2026, 3, 15));
  bank("1000002", "1", d(2019, 5, 1), false);
  // Admitted next month.
  member("1000003", d(2026, 4, 15), {});
  // A debtor exempt from dues whose mandate is blocked.
  member("1000004", d(2026, 2, 1), {}, "SD", true);
  bank("1000004", "1", d(2026, 2, 1), true);
  // Pays by transfer; leaves at the end of the year.
  member("1000005", d(2025, 6, 1), d(2026, 12, 31));
  bank("1000005", "0", d(2025, 6, 1), false);
  // A prospect of association 48.
  member("K1000", d(2026, 1, 1), {});

  struct Case {
    const char* association;
    int64_t members;
  } cases[] = {{"12", 4}, {"48", 3}};
  for (const Case& c : cases) {
    auto counted = count(c.association);
    ZEV_ASSERT_OK(counted.status());
    EXPECT_EQ(counted->members, c.members) << c.association;
    EXPECT_EQ(counted->debits, 1);
    EXPECT_EQ(counted->insured, 1);
    EXPECT_EQ(counted->subscribers, 1);
    EXPECT_EQ(counted->mailSubscribers, 1);
    EXPECT_EQ(counted->exempt, 1);
    EXPECT_EQ(counted->debtors, 1);
    // 2193 days (1 Jan 2020 to 1 Jan 2026, both counted) and 215 days
    // (1 June 2025 to 1 January 2026) in months of 30 days: 40.13.
    EXPECT_EQ(counted->averageMonths.toString(), "40.1");
  }
}

TEST_F(AssociationData, TheLandlordsCountTheirPropertiesAndTheCountCanBeStopped) {
  for (const char* nr : {"1000001", "1000002", "1000003"}) member(nr, d(2020, 1, 1), {});
  for (const char* nr : {"1000001", "1000001", "1000003"})
    ws.append("EIGENTUM", [&](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", nr).isOk()); });
  auto counted = count("12", true);
  ZEV_ASSERT_OK(counted.status());
  EXPECT_EQ(counted->owners, 2);
  EXPECT_EQ(counted->properties, 3);
  EXPECT_EQ(count("12", false)->owners, 0);

  for (int i = 0; i < 60; ++i) member("2" + std::to_string(100000 + i), d(2020, 1, 1), {});
  members::MemberCountScope scope;
  scope.today = today;
  auto stopped = AssociationMemberCount::count(
      {&ws.table("MITGLIED"), &ws.table("RECHTSCH"), &ws.table("MITGBANK"), nullptr}, scope,
      [](uint32_t done, uint32_t) { return done < 50; });
  EXPECT_EQ(stopped.status().code(), StatusCode::Cancelled);
  EXPECT_EQ(stopped.status().message(), "Zählen abgebrochen !");
}

TEST_F(AssociationData, TheCountViewShowsTheSharesOfAllMembers) {
  MemberCounts c;
  c.members = 3;
  c.debits = 2;
  c.debtors = 1;
  c.averageMonths = Decimal(401, 1);
  using Row = members::MemberCountRow;
  std::vector<Row> expected = {{"01", "LS", "2", "66.67"},
                               {"07", "Insgesamt", "3", "100.00"},
                               {"08", "davon Schuldner", "1", ""},
                               {"09", "", "", ""},
                               {"10", "Verweildauer [Mon]", "40.1", "bis 31.12.2025"}};
  EXPECT_EQ(AssociationMemberCount::viewRows(c, d(2026, 1, 1), false), expected);
  expected.push_back({"11", "Eigentumsobjekte", "0", "0.00"});
  EXPECT_EQ(AssociationMemberCount::viewRows(c, d(2026, 1, 1), true), expected);
  // Nobody counted.
  members::MemberCountScope scope;
  scope.today = today;
  EXPECT_EQ(AssociationMemberCount::nobodyCounted({}, scope, false, ""),
            "Keine Mitglieder mit Aufnahmedatum < 31.03.2026 gefunden !");
  EXPECT_EQ(AssociationMemberCount::nobodyCounted({}, scope, true, "2"),
            "Keine Mitglieder vom Verein (Mandant) 2 gefunden !");
}

TEST_F(AssociationData, ANewDebtorClassGetsItsDuesRowOnce) {
  xbase::WorkArea& beitrag = ws.table("BEITRAG");
  EXPECT_FALSE(*AssociationSettings::ensureDebtorClass(beitrag, "  ", d(2026, 1, 1)));
  EXPECT_TRUE(*AssociationSettings::ensureDebtorClass(beitrag, "SD", d(2026, 1, 1)));
  EXPECT_FALSE(*AssociationSettings::ensureDebtorClass(beitrag, "SD", d(2026, 1, 1)));
  int rows = 0;
  for (Status s = beitrag.goTop(); s.isOk() && !beitrag.eof(); s = beitrag.skip(1)) {
    if (trim(beitrag.getText("KLASSE").valueOr("")) != "SD") continue;
    ++rows;
    EXPECT_EQ(trim(beitrag.getText("ART").valueOr("")), "B");
    EXPECT_EQ(beitrag.getDate("GUELTIGVON").valueOr(Date()), d(2026, 1, 1));
    EXPECT_EQ(trim(beitrag.getText("DATKEY").valueOr("")), "20260101");
    EXPECT_EQ(trim(beitrag.getText("BTEXT").valueOr("")), "Schuldner");
    EXPECT_TRUE(beitrag.getDecimal("BETRAG").valueOr(Decimal(1, 0)).isZero());
  }
  EXPECT_EQ(rows, 1);
}

TEST_F(AssociationData, TheResubmissionConditionIsTriedOnTheTable) {
  xbase::WorkArea& wv = ws.table("WVORLAGE");
  struct Case {
    const char* condition;
    bool valid;
  } cases[] = {{"WVORLGDAT = DATE()", true},
               {"wvorlgdat <= date() .and. .not. erledigt", true},
               {"WVORLGDAT = DATE() .OR. GRUND = \"Miete\"", true},
               {"WVDATUM = DATE()", false},
               {"WVORLGDAT", false},
               {"WVORLGDAT = DATE() .AND.", false},
               {"", true}};
  for (bool withRows : {false, true}) {
    if (withRows)
      ws.append("WVORLAGE", [&](xbase::WorkArea& a) { EXPECT_TRUE(a.putDate("WVORLGDAT", today).isOk()); });
    for (const Case& c : cases)
      EXPECT_EQ(AssociationSettings::checkResubmissionCondition(wv, c.condition).isOk(), c.valid)
          << c.condition << (withRows ? " with a row" : " on an empty table");
  }
}

}  // namespace
}  // namespace zev::test
