// Member conditions evaluated locally on a new data set: pseudo-fields and
// program functions, the related tables put on every member, conditions that
// are not logical refused, and the tables left as the dialogs had them.
#include <gtest/gtest.h>

#include "selection/MemberSelection.h"
#include "selection/SelectionSums.h"
#include "SelectionTestSupport.h"

namespace zev::selection {
namespace {

using test::SelectionWorkplace;

std::vector<std::string> selectedBy(SelectionWorkplace& w, const std::string& condition) {
  auto sel = MemberSelection::prepare(condition, MemberSelectionSetup::fromAppData(w.data), &w.ui);
  EXPECT_TRUE(sel.isOk()) << condition << ": " << sel.status().message();
  std::vector<std::string> out;
  if (!sel) return out;
  Status s = (*sel)->forEachSelected([&](xbase::WorkArea& m) -> Result<bool> {
    out.push_back(std::string(trimRight(m.getText("MITGNR").valueOr(""))));
    return true;
  });
  EXPECT_TRUE(s.isOk()) << s.message();
  EXPECT_EQ((*sel)->tested(), 4);
  return out;
}

TEST(MemberSelection, PseudoFieldsAndRelatedTablesSelectTheRightMembers) {
  SelectionWorkplace w;
  struct Case {
    std::string condition;
    std::vector<std::string> members;
  } cases[] = {
      {"", {"100001", "100002", "100003", "100004"}},
      {"SUMOBG > 0", {"100001", "100002", "100004"}},
      {"MITGLIED->SUMOBG > 25", {"100002"}},
      {"EMPTY(ENDEM) .AND. SUMOBG > 0", {"100001", "100002"}},
      {"SUM1OBG > 0", {"100001", "100004"}},
      {"RECHTSCH->SUMOPRM > 0", {"100001"}},
      {"SummeOBG() = 20 .OR. Summe1OBG() = 5", {"100001", "100004"}},
      {"SummeOPRM() = 0", {"100002", "100003", "100004"}},
      {"RECHTSCH->OPRM1 > 10", {"100001"}},
      {"MIPERSON->NAME2 = \"Schulz\"", {"100003"}},
      {"EMPTY(MIPERSON->NAME2)", {"100002", "100004"}},
      {"ENDEM <= CTOD(\"02.03.2026\") .AND. .NOT. EMPTY(ENDEM)", {"100004"}},
      {"NAME = \"Dö\"", {"100004"}},
      {"LEFT(MITGNR, 5) = \"10000\" .AND.\r\nBTRG > 0", {"100001", "100002", "100003"}},
  };
  for (const auto& c : cases) EXPECT_EQ(selectedBy(w, c.condition), c.members) << c.condition;
}

TEST(MemberSelection, EachMemberFindsItsOwnRowsAndTheTablesComeBack) {
  SelectionWorkplace w;
  xbase::WorkArea& rechtsch = *w.data.oMiRecht->area();
  xbase::WorkArea& person = *w.data.oMiPers2->area();
  // A dialog left the insurance table in natural order on its last row.
  ZEV_ASSERT_OK(rechtsch.setOrder(0));
  ZEV_ASSERT_OK(rechtsch.goBottom());
  const uint32_t insuranceRow = rechtsch.recNo();
  ZEV_ASSERT_OK(person.setOrder("INAPERS2"));
  ZEV_ASSERT_OK(person.goTop());
  const uint32_t personRow = person.recNo();
  {
    auto sel = MemberSelection::prepare("SUMOBG >= 0", MemberSelectionSetup::fromAppData(w.data), &w.ui);
    ASSERT_TRUE(sel.isOk()) << sel.status().message();
    std::vector<std::string> seen;
    ZEV_ASSERT_OK((*sel)->forEachSelected([&](xbase::WorkArea& m) -> Result<bool> {
      // The member's own rows, or none: blank fields.
      std::string nr(trimRight(*m.getText("MITGNR")));
      std::string ins = rechtsch.eof() ? "-" : std::string(trimRight(*rechtsch.getText("MITGNR")));
      std::string pers = person.eof() ? "-" : std::string(trimRight(*person.getText("NAME2")));
      seen.push_back(nr + "/" + ins + "/" + pers);
      return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"100001/100001/Albers", "100002/-/-", "100003/100003/Schulz",
                                              "100004/-/-"}));
  }
  EXPECT_EQ(rechtsch.orderNumber(), 0);
  EXPECT_EQ(rechtsch.recNo(), insuranceRow);
  EXPECT_EQ(person.orderNumber(), 2);
  EXPECT_EQ(person.recNo(), personRow);
}

TEST(MemberSelection, TheSumsFollowTheMemberWhoeverPositionedTheTables) {
  SelectionWorkplace w;
  xbase::WorkArea& members = *w.data.oMitglieder->area();
  xbase::WorkArea& rechtsch = *w.data.oMiRecht->area();
  SelectionSums sums(members, &rechtsch);
  struct Case {
    uint32_t member;
    int64_t obg, obg1, oprm;
  } cases[] = {{1, 2000, 2000, 2000}, {2, 3000, 0, 0}, {3, 0, 0, 0}, {4, 500, 500, 0}, {1, 2000, 2000, 2000}};
  for (const auto& c : cases) {
    ZEV_ASSERT_OK(members.goTo(c.member));
    EXPECT_EQ(sums.openAmounts()->cents(), c.obg) << c.member;
    EXPECT_EQ(sums.openAmountsWithoutDues()->cents(), c.obg1) << c.member;
    EXPECT_EQ(sums.openPremiums()->cents(), c.oprm) << c.member;
  }
}

TEST(MemberSelection, ConditionsThatAreNotLogicalOrFaultyAreRefused) {
  struct Case {
    std::string condition, fault;
  } cases[] = {
      // Would never be false: every member would be written to or debited.
      {"NAME", "Ergebnis ist kein logischer Wert"},
      {"BTRG", "Ergebnis ist kein logischer Wert"},
      {"ENDEM", "Ergebnis ist kein logischer Wert"},
      {"SUMOBG", "Ergebnis ist kein logischer Wert"},
      // The second part names a missing field although the first is false.
      {"BTRG < 0 .AND. ENDEMX = CTOD(\"\")", "Unbekanntes Feld: ENDEMX bei Position 16"},
      {"SUMOBG > 0 .OR. RECHTSCH->OPRMX > 0", "Unbekanntes Feld: RECHTSCH->OPRMX bei Position 17"},
      // A town without quotes: the whole word is named, and where it stands.
      {"ORT = Köln", "Unbekanntes Feld: Köln bei Position 7"},
      {"EMPTY(ENDEM) .AND. BTRG", "Typkonflikt bei .AND."},
  };
  for (const auto& c : cases) {
    SelectionWorkplace w(std::vector<test::TestMember>{});
    w.ui.expectMessage(xbase::expr::kFehlerhafteSelektion);
    auto sel = MemberSelection::prepare(c.condition, MemberSelectionSetup::fromAppData(w.data), &w.ui);
    ASSERT_FALSE(sel.isOk()) << c.condition;
    ASSERT_EQ(w.ui.events().size(), 1u);
    EXPECT_EQ(w.ui.events()[0].title.substr(0, c.fault.size()), c.fault) << c.condition;
    EXPECT_EQ(w.ui.events()[0].text,
              "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\n" + w.ui.events()[0].title);
  }
}

TEST(MemberSelection, OtherKindsOfConditionsMayGiveOtherTypes) {
  SelectionWorkplace w;
  MemberSelectionSetup s = MemberSelectionSetup::fromAppData(w.data);
  s.requireLogical = false;
  EXPECT_TRUE(MemberSelection::prepare("NAME", s, &w.ui).isOk());
}

TEST(MemberSelection, WithoutTheMemberTableNothingRuns) {
  SelectionWorkplace w(std::vector<test::TestMember>{});
  MemberSelectionSetup s = MemberSelectionSetup::fromAppData(w.data);
  s.mitglied = nullptr;
  w.ui.expectMessage("Die Mitgliedertabelle ist nicht geöffnet.");
  EXPECT_FALSE(MemberSelection::prepare("SUMOBG > 0", s, &w.ui).isOk());
}

}  // namespace
}  // namespace zev::selection
