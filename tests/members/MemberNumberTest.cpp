// The member-number format with its prefix lengths, the proposal of a new
// number from what the clerk types, the eight orders of the member table,
// and the association settings that govern the record.
#include <gtest/gtest.h>

#include "members/MemberNumberFormat.h"
#include "members/MemberNumberProposal.h"
#include "members/MemberOrders.h"
#include "members/MemberSettings.h"
#include "MembersFixture.h"

namespace zev::members {
namespace {

using test::MembersTest;

TEST(MemberNumberFormatTest, PrefixLengthsRunningDigitsAndTheirLimit) {
  struct Case {
    const char* vnr;
    const char* picture;
    size_t prefix;
    uint64_t maxRunning;
  };
  const Case cases[] = {
      {"12", "999999", 1, 99999},           // range "3" ends at 399999
      {"09", "99999999", 4, 9999},
      {"58", "9999999", 2, 99999},
      {"12", "999999999999999", 1, 99999999999},  // capped at the field's 12 places
  };
  for (const auto& c : cases) {
    MemberNumberFormat f(c.vnr, c.picture);
    EXPECT_EQ(f.prefixLength(), c.prefix) << c.vnr;
    EXPECT_EQ(f.maxRunning(), c.maxRunning) << c.vnr << " " << c.picture;
  }
  MemberNumberFormat f("12", "999999");
  EXPECT_EQ(f.compose("3", 17), "300017");
  EXPECT_EQ(f.compose("3", 99999), "399999");
  EXPECT_EQ(f.compose("3", 100000), std::nullopt);
  EXPECT_EQ(f.running("300017"), 17u);
  EXPECT_EQ(f.prefix("300017"), "3");
  EXPECT_EQ(MemberNumberFormat("48", "999999").compose("K", 5), "K00005");
}

class Proposal : public MembersTest {
 protected:
  Proposal() {
    for (const char* n : {"100001", "100002", "300005", "399998", "500001", "500007"}) addMember(n);
  }
  MemberNumberProposal::Outcome propose(const std::string& typed, const char* vnr = "12",
                                        const char* picture = "999999") {
    auto r = MemberNumberProposal(MemberNumberFormat(vnr, picture)).propose(ws.table("MITGLIED"), typed);
    EXPECT_TRUE(r.isOk()) << r.status().message();
    return r.isOk() ? *r : MemberNumberProposal::Outcome{};
  }
};

TEST_F(Proposal, TheNextNumberOfTheTypedRange) {
  using K = MemberNumberProposal::Kind;
  struct Case {
    const char* typed;
    K kind;
    const char* number;
  };
  const Case cases[] = {
      {"1", K::Proposed, "100003"},
      {"3", K::Proposed, "399999"},
      {"", K::Proposed, "500008"},        // nothing typed: after the last number of the table
      {"4", K::Proposed, "500008"},       // no range "4": the next existing range above it
      {"2", K::Proposed, "399999"},
      {"7", K::Proposed, "700001"},       // nothing above: the first number of the typed range
      {"300009", K::AsTyped, "300009"},
      {"300005", K::Exists, "300005"},
  };
  for (const auto& c : cases) {
    auto o = propose(c.typed);
    EXPECT_EQ(o.kind, c.kind) << c.typed;
    EXPECT_EQ(o.number, c.number) << c.typed;
    EXPECT_EQ(o.caret, std::string(c.typed).size());
  }
  EXPECT_EQ(propose("300005").message, "Mitglieds-Nr. 300005 bereits gespeichert.");
}

TEST_F(Proposal, AFullRangeGivesNoNumberAndSaysSo) {
  addMember("399999");
  MemberNumberProposal p(MemberNumberFormat("12", "999999"));
  auto highest = p.highestInRange(ws.table("MITGLIED"), "3");
  ASSERT_TRUE(highest.isOk());
  EXPECT_EQ(*highest, std::optional<std::string>("399999"));

  auto o = propose("3");
  EXPECT_EQ(o.kind, MemberNumberProposal::Kind::RangeFull);
  EXPECT_EQ(o.number, "399999");
  EXPECT_EQ(o.message, "Für Nummernkreis >3< ist keine \r\nhöhere Mitglieds-Nr. mehr möglich.");
}

TEST_F(Proposal, NumbersThatDoNotFitThePictureArePassedOver) {
  MemberNumberFormat f("12", "999999");
  EXPECT_TRUE(f.fits("100001"));
  EXPECT_FALSE(f.fits("10005"));
  EXPECT_FALSE(f.fits("1000001"));
  EXPECT_FALSE(f.fits("1000A1"));
  EXPECT_TRUE(MemberNumberFormat("48", "999999").fits("K00005"));
  // An import left numbers of five and four digits; they sort last in
  // their ranges and at the end of the table.
  addMember("10005");
  addMember("9001");
  EXPECT_EQ(propose("1").number, "100003");
  EXPECT_EQ(propose("").number, "500008");
  EXPECT_EQ(propose("9").number, "900001");
}

TEST_F(Proposal, ANumberWhoseRecordsOutlivedItsMemberIsPassedOver) {
  ws.append("MITGVERW", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", "100003").isOk()); });
  ws.append("BAZ", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", "100004").isOk()); });
  xbase::WorkArea& notes = ws.table("MITGVERW");
  xbase::WorkArea& expected = ws.table("BAZ");
  EXPECT_TRUE(MemberNumberProposal::hasKeptRecords(&notes, &expected, "100003"));
  EXPECT_TRUE(MemberNumberProposal::hasKeptRecords(&notes, &expected, "100004"));
  EXPECT_FALSE(MemberNumberProposal::hasKeptRecords(&notes, &expected, "100005"));
  MemberNumberProposal p(MemberNumberFormat("12", "999999"));
  p.inUse = [&](std::string_view nr) { return MemberNumberProposal::hasKeptRecords(&notes, &expected, nr); };
  auto o = p.propose(ws.table("MITGLIED"), "1");
  ASSERT_TRUE(o.isOk());
  EXPECT_EQ(o->number, "100005");
}

TEST_F(Proposal, TheMemberTableKeepsItsOrderAndRecord) {
  xbase::WorkArea& m = ws.table("MITGLIED");
  ZEV_ASSERT_OK(m.setOrder("IORTMITG"));
  ZEV_ASSERT_OK(m.goTo(3));
  propose("1");
  propose("4");
  EXPECT_EQ(m.orderNumber(), 6);
  EXPECT_EQ(m.recNo(), 3u);
}

TEST_F(Proposal, FourCharacterRangesOfAssociation09) {
  addMember("00071234");
  addMember("00080001");
  auto o = propose("0007", "09", "99999999");
  EXPECT_EQ(o.number, "00071235");
  o = propose("00", "09", "99999999");
  EXPECT_EQ(o.number, "00080002");
}

TEST_F(MembersTest, TheEightOrdersAreTheMemberTablesTagsInSequence) {
  const data::TableSpec* memberTable = test::deliveredSchema().findTable("MITGLIED");
  ASSERT_NE(memberTable, nullptr);
  ASSERT_EQ(memberTable->tags.size(), 8u);
  for (int n = 1; n <= MemberOrders::kCount; ++n) {
    EXPECT_EQ(*MemberOrders::tag(n), memberTable->tags[static_cast<size_t>(n - 1)].name);
    EXPECT_EQ(MemberOrders::numberOf(memberTable->tags[static_cast<size_t>(n - 1)].name), n);
  }
  EXPECT_STREQ(MemberOrders::all()[4].caption, "Name, Kurzform");

  xbase::WorkArea& m = ws.table("MITGLIED");
  ZEV_ASSERT_OK(MemberOrders::select(ws.ui, m, 8));
  EXPECT_EQ(m.orderNumber(), 8);
  ws.ui.answer(Answer::Ok, "Indexorder (9) MITGLIED.DBF nicht zwischen 1-8");
  EXPECT_FALSE(MemberOrders::select(ws.ui, m, 9).isOk());
  EXPECT_EQ(ws.ui.events().back().title, "Fehler");
  EXPECT_EQ(m.orderNumber(), 8);
}

TEST_F(MembersTest, SettingsOfTheNewDataSet) {
  auto s = MemberSettings::read(ws.table("ZEVSTAM1"), ws.table("ZEVSTAM2"), "12");
  ASSERT_TRUE(s.isOk()) << s.status().message();
  EXPECT_EQ(s->cVnr, "12");
  EXPECT_EQ(s->sMitpic, "9999999");
  EXPECT_EQ(s->cMDT.size(), 1u);
  EXPECT_TRUE(s->lNummerVorschlagen);
  EXPECT_TRUE(s->lMieter);
  EXPECT_EQ(s->cJH1, "2026");
  EXPECT_EQ(s->numberFormat().runningDigits(), 6u);
}

TEST(MemberSettingsTest, MandantAndPin) {
  MemberSettings s;
  s.cMDT = {"1", "2"};
  EXPECT_EQ(s.mandantOf("2000017"), "2");
  EXPECT_EQ(s.mandantOf("3000017"), "");
  EXPECT_EQ(s.mandantOf(""), "");

  EXPECT_EQ(s.newPin(5), "");  // not asked for
  s.lPinErzeugen = true;
  s.nPinVon = 100;
  s.nPinBis = 109;
  struct Case {
    uint64_t random;
    const char* pin;
  };
  for (auto c : {Case{0, "000100"}, Case{9, "000109"}, Case{10, "000100"}, Case{123457, "000107"}})
    EXPECT_EQ(s.newPin(c.random), c.pin) << c.random;
  s.nPinVon = 999999;
  s.nPinBis = 5000000;  // beyond six digits: kept within them
  EXPECT_EQ(s.newPin(77), "999999");
  s.nPinVon = 20;
  s.nPinBis = 10;  // reversed
  EXPECT_EQ(s.newPin(3), "000013");
}

}  // namespace
}  // namespace zev::members
