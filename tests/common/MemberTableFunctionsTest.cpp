// The small lookups the member dialogs and the runs make: mandant of a
// member number, clerk stamp, short-form name key, account holder and
// direct-debit state, association names per mandant, fee-class marker.
#include <gtest/gtest.h>

#include "common/MemberTableFunctions.h"
#include "SharedTablesFixture.h"

namespace zev::common {
namespace {

using test::SharedTablesTest;

TEST(MemberFunctions, CheckmandantGivesTheFirstCharacterOnlyWhenItIsAMandant) {
  struct Case {
    std::vector<std::string> mandants;
    const char* mitgnr;
    const char* expected;
  } cases[] = {
      {{""}, "1000042", ""},
      {{" "}, " 000042", ""},  // a blank never counts as a mandant
      {{"1", "2", "K"}, "1000042", "1"},
      {{"1", "2", "K"}, "K000042", "K"},
      {{"1", "2", "K"}, "k000042", ""},
      {{"1", "2"}, "3000042", ""},
      {{"1", "2"}, "", ""},
      {{"Ö"}, "Ö00001", "Ö"},  // a code beyond ASCII is one character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mandantOf(c.mitgnr, c.mandants), c.expected) << c.mitgnr;
    AppFacts facts;
    facts.cMDT = c.mandants;
    facts.cMitgnr = c.mitgnr;
    EXPECT_EQ(mandantOf(facts), c.expected) << c.mitgnr;
  }
}

TEST(MemberFunctions, FsortSpellsOutUmlautsAndDropsEverythingButLetters) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Müller-LüdenscheidtHans", "MUELLERLUEDENSCHEIDTHANS"},
      {"  Öztürk Emre ", "OEZTUERKEMRE"},
      {"Weiß, Jürgen", "WEISSJUERGEN"},
      {"René Ávila Ínes", "RENEAVILAINES"},
      {"O'Brien 2. Etage", "OBRIENETAGE"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nameSearchKey(c.text), c.expected) << c.text;
}

class MemberTables : public SharedTablesTest {
 protected:
  void addBank(const char* mitgnr, const char* holder, const char* kzls) {
    xbase::WorkArea& b = table("MITGBANK");
    ZEV_ASSERT_OK(b.appendBlank());
    ZEV_ASSERT_OK(b.putText("MITGNR", mitgnr));
    ZEV_ASSERT_OK(b.putText("KTOINH", holder));
    ZEV_ASSERT_OK(b.putText("KZLS", kzls));
    ZEV_ASSERT_OK(b.unlockAll());
  }
};

TEST_F(MemberTables, TheClerkStampIsTheShortCodeOrTheUserId) {
  EXPECT_EQ(clerkText(facts), "MU");
  facts.lSachbKurz = false;
  facts.cUserid = " mueller ";
  EXPECT_EQ(clerkText(facts), "mueller");
}

TEST_F(MemberTables, AccountHolderAndDirectDebitStateFromTheBankRow) {
  addBank("1000002", "Schröder, Jürgen", "B");
  addBank("1000001", "Müller, Anna", "");
  addBank("1000003", "Weiß, Karl", "R");
  addBank("1000004", "Kaya, Deniz", "X");
  xbase::WorkArea& bank = table("MITGBANK");
  ZEV_ASSERT_OK(bank.setOrder("IKTMITGB"));
  struct Case {
    const char* mitgnr;
    const char* holder;
    const char* state;
  } cases[] = {
      {"1000001", "Müller, Anna", "gültig"},  {"1000002", "Schröder, Jürgen", "gebucht"},
      {"1000003", "Weiß, Karl", "Rück-LS"},   {"1000004", "Kaya, Deniz", "?"},
      {"1000009", "", "gelöscht"},            {"100000", "", "gelöscht"},  // a prefix is not the member
  };
  for (const auto& c : cases) {
    EXPECT_EQ(*accountHolder(bank, c.mitgnr), c.holder) << c.mitgnr;
    EXPECT_EQ(*directDebitState(bank, c.mitgnr), c.state) << c.mitgnr;
  }
  EXPECT_EQ(bank.currentOrder()->tagName(), "IMIMITGB");
}

TEST_F(MemberTables, AssociationNamesOnePerMandantWithTheCurrentMembersPlace) {
  xbase::WorkArea& z = table("ZEVSTAM2");
  for (const char* mdt : {"2", "3"}) {
    ZEV_ASSERT_OK(z.appendBlank());
    ZEV_ASSERT_OK(z.putText("ZEVNR", "12"));
    ZEV_ASSERT_OK(z.putText("MDT", mdt));
    ZEV_ASSERT_OK(z.putText("ZEVNAM", std::string("Mieterverein Außenstelle ") + mdt));
    ZEV_ASSERT_OK(z.unlockAll());
  }
  ZEV_ASSERT_OK(z.setOrder(0));
  ZEV_ASSERT_OK(z.goTo(2));
  facts.cMDT = {"", "9", "2", "3"};  // "9" has no row
  facts.cMitgnr = "3000017";
  int pos = -1;
  auto names = associationNames(z, facts, &pos);
  ZEV_ASSERT_OK(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"Mieterverein Musterstadt e.V.", "Mieterverein Außenstelle 2",
                                              "Mieterverein Außenstelle 3"}));
  EXPECT_EQ(pos, 2) << "the place among the names shown, past the code without a row";
  EXPECT_EQ(z.recNo(), 2u);
  EXPECT_EQ(z.orderNumber(), 0);

  facts.cMitgnr = "1000001";
  pos = -1;
  ZEV_ASSERT_OK(associationNames(z, facts, &pos));
  EXPECT_EQ(pos, -1);
}

TEST_F(MemberTables, TheFeeClassMarkerShowsTheNextOrElseTheOldClass) {
  struct Case {
    const char* next;
    const char* old;
    const char* expected;
  } cases[] = {
      {"E", "A", "< E  >"},
      {"", "A", "[ A  ]"},
      {"KM", "", "< KM >"},
      {"", "", "    "},
  };
  xbase::WorkArea& m = table("MITGLIED");
  for (const auto& c : cases) {
    ZEV_ASSERT_OK(m.appendBlank());
    ZEV_ASSERT_OK(m.putText("NEXTBKL", c.next));
    ZEV_ASSERT_OK(m.putText("ALTBKL", c.old));
    EXPECT_EQ(*feeClassMarker(m), c.expected);
    ZEV_ASSERT_OK(m.unlockAll());
  }
}

}  // namespace
}  // namespace zev::common
