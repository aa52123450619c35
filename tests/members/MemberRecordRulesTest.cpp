// The derived fields of the member record as a save of the main page writes
// them: the short-form key, the salutation, the newspaper flag, the flags
// that mirror dependent records, the cleanup of stale references and the
// clerk stamp; and the save refused while another workstation holds the
// member.
#include <gtest/gtest.h>

#include "members/MemberOrders.h"
#include "members/MemberRecordRules.h"
#include "MembersFixture.h"

namespace zev::members {
namespace {

using test::MembersTest;

class RecordRules : public MembersTest {
 protected:
  RecordRules() : tables(ws.session, ws.names), rules(facts, today) { EXPECT_TRUE(tables.open()); }

  std::string text(const char* field) {
    auto v = tables.mitglied().getText(field);
    return v ? std::string(*v) : "<" + v.status().message() + ">";
  }
  bool flag(const char* field) {
    auto v = tables.mitglied().getLogical(field);
    return v && *v;
  }
  void save(const std::string& number) {
    showMember(tables, number);
    auto saved = rules.saveDerived(tables);
    ASSERT_TRUE(saved.isOk()) << saved.status().message();
    ASSERT_TRUE(*saved);
    showMember(tables, number);
  }

  MemberTables tables;
  MemberRecordRules rules;
};

TEST_F(RecordRules, ShortFormKeySpellsUmlautsOutAndDropsEverythingButLetters) {
  struct Case {
    const char* name;
    const char* vname;
    const char* keyname;
  };
  const Case cases[] = {
      {"Müller-Lüdenscheidt", "Hans", "MUELLERLUEDENSCHEIDTHANS"},
      {"Öztürk", "Ömer", "OEZTUERKOEMER"},
      {"Straßburger", "José", "STRASSBURGERJOSE"},
      {"O'Neill 2.", "Ann-Kathrin", "ONEILLANNKATHRIN"},
      {"von der Äue", "Íris", "VONDERAEUEIRIS"},
      // 62 letters spelt out: cut to the 60 places of the field.
      {"Großhöfer-Müßiggänger-Übelhör", "Jürgen-Günther Björnsüßen",
       "GROSSHOEFERMUESSIGGAENGERUEBELHOERJUERGENGUENTHERBJOERNSUESS"},
  };
  int n = 1;
  for (const auto& c : cases) {
    std::string number = "10000" + std::to_string(n++);
    addMember(number, c.name, c.vname);
    save(number);
    EXPECT_EQ(text("KEYNAME"), c.keyname) << c.name;
    EXPECT_EQ(MemberRecordRules::keyName(c.name, c.vname), c.keyname);
  }
  // Order 5 finds the member by the short form of what the clerk types.
  ZEV_ASSERT_OK(MemberOrders::select(ws.ui, tables.mitglied(), 5));
  auto found = tables.mitglied().seek(xbase::SeekKey::ofText(MemberRecordRules::keyName("Müller-Lüdenscheidt", "")));
  ASSERT_TRUE(found.isOk() && *found);
  EXPECT_EQ(text("MITGNR").substr(0, 6), "100001");
}

TEST_F(RecordRules, SalutationNewspaperAndStampAreWrittenOnEverySave) {
  addMember("1000001", "Muster", "Erika", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("ANREDKZ", "2").isOk());
    EXPECT_TRUE(a.putDecimal("ANZETK", Decimal::fromInt(2)).isOk());
    EXPECT_TRUE(a.putText("SACHB", "XY").isOk());
  });
  save("1000001");
  EXPECT_EQ(text("ANREDE"), "Frau");
  EXPECT_EQ(text("ZEITSCHR"), "J");
  EXPECT_EQ(text("SACHB"), "MU");
  EXPECT_EQ(*tables.mitglied().getDate("GUELTIG"), today);

  // No copies, an unknown salutation code; a clerk working with user ids.
  ZEV_ASSERT_OK(tables.mitglied().lockCurrent());
  ZEV_ASSERT_OK(tables.mitglied().putDecimal("ANZETK", Decimal::fromInt(0)));
  ZEV_ASSERT_OK(tables.mitglied().putText("ANREDKZ", "9"));
  ZEV_ASSERT_OK(tables.mitglied().commit());
  ZEV_ASSERT_OK(tables.mitglied().unlockAll());
  common::AppFacts longCodes = facts;
  longCodes.lSachbKurz = false;
  MemberRecordRules userIds(longCodes, today);
  showMember(tables, "1000001");
  ASSERT_TRUE(*userIds.saveDerived(tables));
  EXPECT_EQ(text("ANREDE"), "");
  EXPECT_EQ(text("ZEITSCHR"), "N");
  EXPECT_EQ(text("SACHB"), "mueller");
  EXPECT_TRUE(ws.ui.events().empty());
}

TEST_F(RecordRules, MirrorFlagsFollowTheDependentRecords) {
  // One member per situation; the flags start all set, as a stale record
  // would have them.
  struct Case {
    const char* number;
    std::function<void()> dependents;
    MirrorFlags expected;
  };
  auto bank = [&](const char* number, const char* rhythm) {
    ws.append("MITGBANK", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", number).isOk());
      EXPECT_TRUE(a.putText("ZAHLRYMS", rhythm).isOk());
    });
  };
  auto insurance = [&](const char* number, Date ender) {
    ws.append("RECHTSCH", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", number).isOk());
      if (!ender.isEmpty()) {
        EXPECT_TRUE(a.putDate("ENDER", ender).isOk());
      }
    });
  };
  auto plain = [&](const char* table, const char* number) {
    ws.append(table, [&](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", number).isOk()); });
  };
  const Case cases[] = {
      {"2000001", [] {}, {false, false, false, false}},
      {"2000002", [&] { bank("2000002", "0"); }, {false, false, false, false}},
      {"2000003", [&] { bank("2000003", "1"); }, {true, false, false, false}},
      {"2000004", [&] { insurance("2000004", today.addDays(-1)); }, {false, false, false, false}},
      {"2000005", [&] { insurance("2000005", today); }, {false, true, false, false}},
      {"2000006", [&] { insurance("2000006", Date()); }, {false, true, false, false}},
      {"2000007", [&] { plain("MIPERSON", "2000007"); }, {false, false, true, false}},
      {"2000008", [&] { plain("MAHNB", "2000008"); }, {false, false, false, true}},
      // A neighbour's records never count ("2000009" is not "20000091").
      {"2000009", [&] { plain("MIPERSON", "20000091"); bank("20000091", "1"); }, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    addMember(c.number, "Muster", "Max", [](xbase::WorkArea& a) {
      for (const char* f : {"LASTS", "RECHTS", "PERS2", "MB"}) EXPECT_TRUE(a.putLogical(f, true).isOk());
    });
    c.dependents();
  }
  for (const auto& c : cases) {
    save(c.number);
    MirrorFlags stored{flag("LASTS"), flag("RECHTS"), flag("PERS2"), flag("MB")};
    EXPECT_EQ(stored, c.expected) << c.number;
    auto computed = rules.mirror(tables, c.number);
    ASSERT_TRUE(computed.isOk());
    EXPECT_EQ(*computed, c.expected) << c.number;
  }
}

TEST_F(RecordRules, StaleNoteReferenceAndAdviceMarkerAreBlanked) {
  ws.append("MITGVERW", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("VERWEIS", "H000017").isOk());
    EXPECT_TRUE(a.putText("MITGNR", "3000001").isOk());
  });
  uint32_t gone = ws.append("MITGVERW", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("VERWEIS", "H000018").isOk());
    EXPECT_TRUE(a.putText("MITGNR", "3000002").isOk());
  });
  ws.append("RBRAKTE", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("MITGNR", "3000001").isOk());
    EXPECT_TRUE(a.putText("AKTENZ", "A-1").isOk());
  });
  addMember("3000001", "Muster", "Max", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("VERWEIS", "H000017").isOk());
    EXPECT_TRUE(a.putText("AKTENZ", "A-1").isOk());
  });
  addMember("3000002", "Muster", "Moritz", [](xbase::WorkArea& a) {
    EXPECT_TRUE(a.putText("VERWEIS", "H000018").isOk());
    EXPECT_TRUE(a.putText("AKTENZ", "A-2").isOk());
  });
  // The second note is deleted at another workstation.
  xbase::WorkArea& notes = ws.table("MITGVERW");
  ZEV_ASSERT_OK(notes.goTo(gone));
  ZEV_ASSERT_OK(notes.lockCurrent());
  ZEV_ASSERT_OK(notes.deleteRecord());
  ZEV_ASSERT_OK(notes.commit());
  ZEV_ASSERT_OK(notes.unlockAll());

  save("3000001");
  EXPECT_EQ(text("VERWEIS"), "H000017");
  EXPECT_EQ(text("AKTENZ"), "A-1");
  save("3000002");
  EXPECT_EQ(text("VERWEIS"), "");
  EXPECT_EQ(text("AKTENZ"), "");
}

TEST_F(RecordRules, AMemberHeldByAnotherWorkstationIsNotSavedAndTheClerkIsTold) {
  addMember("4000001", "Muster", "Max", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("SACHB", "XY").isOk()); });
  test::Workstation other(dir.path());
  xbase::WorkArea& theirs = other.table("MITGLIED");
  ZEV_ASSERT_OK(theirs.setOrder("IMITGNR"));
  ASSERT_TRUE(*theirs.seek(xbase::SeekKey::ofText("4000001")));
  ZEV_ASSERT_OK(theirs.lockCurrent());

  showMember(tables, "4000001");
  auto saved = rules.saveDerived(tables);
  ASSERT_TRUE(saved.isOk());
  EXPECT_FALSE(*saved);
  EXPECT_EQ(ws.ui.notices(), std::vector<std::string>{"Mitglieds-Datensatz bereits gesperrt. "});
  EXPECT_EQ(text("SACHB"), "XY");
  EXPECT_TRUE(tables.mitglied().lockedRecords().empty());

  // Released there: the save goes through, and a lock this workstation held
  // already (the dialog's) stays held.
  ZEV_ASSERT_OK(theirs.unlockAll());
  showMember(tables, "4000001");
  ZEV_ASSERT_OK(tables.mitglied().lockCurrent());
  ASSERT_TRUE(*rules.saveDerived(tables));
  EXPECT_EQ(text("SACHB"), "MU");
  EXPECT_EQ(tables.mitglied().lockedRecords().size(), 1u);
  ZEV_ASSERT_OK(tables.mitglied().unlockAll());
}

}  // namespace
}  // namespace zev::members
