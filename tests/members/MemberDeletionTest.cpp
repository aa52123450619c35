// Deleting a member with everything that hangs on its number: which tables
// the cascade reaches (from the catalogue, not from a list), a whole
// deletion over every one of them, the notes and landlords that stay, and
// a record held by another workstation that stops the deletion before
// anything is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "base/StringUtil.h"
#include "data/IndexCatalogue.h"
#include "members/MemberDeletion.h"
#include "members/MemberKeyedTables.h"
#include "MembersFixture.h"

namespace zev::members {
namespace {

using test::MembersTest;

std::vector<std::string> tableNames(const std::vector<MemberKeyedTable>& tables) {
  std::vector<std::string> out;
  for (const auto& t : tables) out.push_back(t.table);
  return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(MemberKeyedTablesTest, EveryTableWhoseMainOrderLeadsWithTheMemberNumber) {
  const auto& schema = test::deliveredSchema();
  auto keyed = tableNames(MemberKeyedTables::fromSchema(schema));

  // Independent of the catalogue: every catalogued table whose first tag
  // leads with MITGNR is reached, except the two that must stay.
  for (const auto& t : schema.tables()) {
    if (!t.inCatalogue() || t.tags.empty()) continue;
    bool leads = MemberKeyedTables::leadsWithMemberNumber(t.tags.front().expression);
    bool expected = leads && t.name != "MITGLIED" && t.name != "MITGVERW" && t.name != "VERMIETR";
    EXPECT_EQ(contains(keyed, t.name), expected) << t.name;
  }
  // The tables a hand-written list forgot are there; notes, landlords and the
  // runs' own tables are not.
  for (const char* t : {"EXTRAADR", "DTMISSED", "MBZWANG", "MBZWZINS", "VBZEING", "GUTHABEN", "WVORLAGE", "ZAHLERKT"})
    EXPECT_TRUE(contains(keyed, t)) << t;
  for (const char* t : {"MITGLIED", "MITGVERW", "VERMIETR", "LSCONTRL", "OLDIES", "CONSULT"})
    EXPECT_FALSE(contains(keyed, t)) << t;

  // The cascade's own sequence first.
  const std::vector<std::string> head{"MIPERSON", "MITGBANK", "RECHTSCH", "RBRAKTE", "BEIHILFE", "MAHNB",
                                      "WVORLAGE", "EIGENTUM", "JOURNAL",  "RECHNUNG", "REJOURNL", "REPOSTEN",
                                      "ANLAGE",   "BERATUNG", "ADRNEU",   "ADROLD",   "BANKOLD",  "MKTOLS02",
                                      "BNKOLD02", "HISTORIE"};
  ASSERT_GT(keyed.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(keyed.begin(), keyed.begin() + static_cast<long>(head.size())), head);

  EXPECT_TRUE(MemberKeyedTables::leadsWithMemberNumber("MITGNR+DTOS(ADRDAT)"));
  EXPECT_FALSE(MemberKeyedTables::leadsWithMemberNumber("MITGNRALT"));
  EXPECT_FALSE(MemberKeyedTables::leadsWithMemberNumber("MDT+LSFACH+MITGNR"));
}

class Cascade : public MembersTest {
 protected:
  Cascade() {
    keyed = MemberKeyedTables::fromSchema(test::deliveredSchema());
    EXPECT_TRUE(tables.open());
    for (const char* n : {"1000042", "1000043"}) addMember(n);
    // Two rows of the member and one of the neighbour in every table.
    for (const auto& t : keyed)
      for (const char* n : {"1000042", "1000042", "1000043"})
        ws.append(t.table, [&](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", n).isOk()) << t.table; });
    ws.append("MITGVERW", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("VERWEIS", "H1").isOk());
      EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk());
      EXPECT_TRUE(a.putText("NAME", "Muster").isOk());
    });
    // A landlord whose number happens to equal the member's.
    ws.append("VERMIETR", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("VERMTRNR", "1000042").isOk()); });
  }

  // Live rows of a table whose member number (or landlord number) is `n`.
  int rows(const std::string& table, const std::string& n, const char* field = "MITGNR") {
    xbase::WorkArea& a = ws.table(table);
    int count = 0;
    EXPECT_TRUE(a.setOrder("").isOk());
    EXPECT_TRUE(a.goTop().isOk());
    while (!a.eof()) {
      auto v = a.getText(field);
      if (v && trim(*v) == n) ++count;
      if (!a.skip(1).isOk()) break;
    }
    return count;
  }

  std::vector<MemberKeyedTable> keyed;
  MemberTables tables{ws.session, ws.names};
};

TEST_F(Cascade, NoRowWithTheNumberIsLeftExceptNotesAndLandlords) {
  showMember(tables, "1000042");
  ZEV_ASSERT_OK(tables.mitglied().setOrder("IMITGNAM"));
  MemberDeletion del(tables, keyed);
  auto r = del.deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk()) << r.status().message();
  EXPECT_TRUE(r->deleted);
  EXPECT_TRUE(r->memberFound);
  EXPECT_EQ(r->found["MITGLIED"], 1);
  EXPECT_EQ(r->found["JOURNAL"], 2);
  EXPECT_EQ(r->message, "");
  EXPECT_TRUE(ws.ui.events().empty());
  // The member table keeps the dialog's order; it stands on the next member.
  EXPECT_EQ(tables.mitglied().orderNumber(), 2);
  EXPECT_EQ(trim(*tables.mitglied().getText("MITGNR")), "1000043");

  EXPECT_EQ(rows("MITGLIED", "1000042"), 0);
  EXPECT_EQ(rows("MITGLIED", "1000043"), 1);
  for (const auto& t : keyed) {
    EXPECT_EQ(rows(t.table, "1000042"), 0) << t.table;
    EXPECT_EQ(rows(t.table, "1000043"), 1) << t.table;
    EXPECT_EQ(r->perTable[t.table], 2) << t.table;
  }
  EXPECT_EQ(rows("MITGVERW", "1000042"), 1);
  EXPECT_EQ(rows("VERMIETR", "1000042", "VERMTRNR"), 1);
  for (const auto& t : keyed) EXPECT_TRUE(ws.table(t.table).lockedRecords().empty()) << t.table;

  // A new member who gets the number again starts with nothing.
  addMember("1000042", "Neu", "Nina");
  EXPECT_EQ(rows("JOURNAL", "1000042"), 0);
}

TEST_F(Cascade, ARecordHeldElsewhereStopsEverythingAndNamesItsTable) {
  test::Workstation other(dir.path());
  xbase::WorkArea& theirs = other.table("DTMISSED");
  ZEV_ASSERT_OK(theirs.setOrder(1));
  ASSERT_TRUE(*theirs.seek(xbase::SeekKey::ofText("1000042")));
  ZEV_ASSERT_OK(theirs.skip(1));  // the member's second row
  ZEV_ASSERT_OK(theirs.lockCurrent());

  MemberDeletion del(tables, keyed);
  auto r = del.deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk()) << r.status().message();
  EXPECT_FALSE(r->deleted);
  EXPECT_EQ(r->lockedTable, "DTMISSED");
  EXPECT_EQ(r->message, "DTMISSED-Datensatz bereits gesperrt. \r\nMitglied 1000042 wurde nicht gelöscht.");
  EXPECT_TRUE(ws.ui.events().empty()) << "the caller tells the person";

  EXPECT_EQ(rows("MITGLIED", "1000042"), 1);
  for (const auto& t : keyed) {
    EXPECT_EQ(rows(t.table, "1000042"), 2) << t.table;
    EXPECT_TRUE(ws.table(t.table).lockedRecords().empty()) << t.table;
  }

  // Released there, the deletion goes through.
  ZEV_ASSERT_OK(theirs.unlockAll());
  r = del.deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk());
  EXPECT_TRUE(r->deleted);
  EXPECT_EQ(rows("DTMISSED", "1000042"), 0);
}

// --- Records another workstation adds while the cascade runs -----------------------

TEST_F(Cascade, RecordsAddedElsewhereMeanwhileAreCaughtAndDeleted) {
  test::Workstation other(dir.path());
  MemberDeletion del(tables, keyed);
  // The other workstation books for the member once the journal is done,
  // and writes a history entry (a table still to come) at the same moment.
  del.onTableDone = [&](std::string_view table) {
    if (table != "JOURNAL") return;
    for (const char* t : {"JOURNAL", "MIPERSON", "HISTORIE"})
      other.append(t, [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk()); });
  };
  auto r = del.deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk()) << r.status().message();
  EXPECT_TRUE(r->deleted);
  EXPECT_TRUE(r->lateTables.empty());
  EXPECT_TRUE(ws.ui.events().empty());
  EXPECT_EQ(r->perTable["JOURNAL"], 3);
  EXPECT_EQ(r->perTable["MIPERSON"], 3);
  EXPECT_EQ(r->perTable["HISTORIE"], 3);
  for (const auto& t : keyed) EXPECT_EQ(rows(t.table, "1000042"), 0) << t.table;
  EXPECT_EQ(rows("MITGLIED", "1000042"), 0);
  EXPECT_EQ(rows("JOURNAL", "1000043"), 1) << "the neighbour keeps its rows";
}

TEST_F(Cascade, ARecordAppendedElsewhereBeforeTheDeletionIsFound) {
  // The tables are open here; the other workstation books afterwards.
  test::Workstation other(dir.path());
  other.append("JOURNAL", [](xbase::WorkArea& a) { EXPECT_TRUE(a.putText("MITGNR", "1000042").isOk()); });
  auto r = MemberDeletion(tables, keyed).deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk()) << r.status().message();
  EXPECT_TRUE(r->deleted);
  EXPECT_EQ(rows("JOURNAL", "1000042"), 0);
}

TEST_F(Cascade, ARecordAddedAndStillHeldElsewhereKeepsTheMember) {
  test::Workstation other(dir.path());
  xbase::WorkArea& theirs = other.table("JOURNAL");
  MemberDeletion del(tables, keyed);
  del.onTableDone = [&](std::string_view table) {
    if (table != "JOURNAL") return;
    // Appended and still being written there: the new row stays locked.
    ZEV_ASSERT_OK(theirs.appendBlank());
    ZEV_ASSERT_OK(theirs.putText("MITGNR", "1000042"));
    ZEV_ASSERT_OK(theirs.commit());
  };
  std::string told = MemberDeletion::lateText({"JOURNAL"}, "1000042");
  EXPECT_EQ(told, "JOURNAL-Datensatz bereits gesperrt. \r\nMitglied 1000042 wurde nicht vollständig gelöscht: dort "
                  "wurde inzwischen ein Datensatz angelegt. Bitte später erneut löschen.");
  auto r = del.deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk()) << r.status().message();
  EXPECT_FALSE(r->deleted);
  EXPECT_EQ(r->lateTables, std::vector<std::string>{"JOURNAL"});
  EXPECT_EQ(r->message, told);
  EXPECT_EQ(rows("MITGLIED", "1000042"), 1) << "nothing is left without its member";
  EXPECT_EQ(rows("JOURNAL", "1000042"), 1);
  EXPECT_EQ(rows("MIPERSON", "1000042"), 0);
  EXPECT_TRUE(ws.table("MITGLIED").lockedRecords().empty());

  // Once it is written there, deleting again takes the rest.
  ZEV_ASSERT_OK(theirs.unlockAll());
  del.onTableDone = nullptr;
  r = del.deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk());
  EXPECT_TRUE(r->deleted);
  EXPECT_EQ(rows("JOURNAL", "1000042"), 0);
  EXPECT_EQ(rows("MITGLIED", "1000042"), 0);
}

TEST_F(Cascade, TheMemberRecordHeldElsewhereKeepsTheRelationsToo) {
  test::Workstation other(dir.path());
  xbase::WorkArea& theirs = other.table("MITGLIED");
  ZEV_ASSERT_OK(theirs.setOrder("IMITGNR"));
  ASSERT_TRUE(*theirs.seek(xbase::SeekKey::ofText("1000042")));
  ZEV_ASSERT_OK(theirs.lockCurrent());
  auto r = MemberDeletion(tables, keyed).deleteAllRecordsOf("1000042", {});
  ASSERT_TRUE(r.isOk());
  EXPECT_FALSE(r->deleted);
  EXPECT_EQ(rows("JOURNAL", "1000042"), 2);
  EXPECT_EQ(rows("MIPERSON", "1000042"), 2);
}

TEST_F(Cascade, KeepFlagAndAttachedFiles) {
  // The member-number change keeps the insurance and takes the advice files'
  // values along; attached files go when asked, with their empty folders.
  xbase::WorkArea& rb = ws.table("RBRAKTE");
  ZEV_ASSERT_OK(rb.setOrder(1));
  ASSERT_TRUE(*rb.seek(xbase::SeekKey::ofText("1000042")));
  ZEV_ASSERT_OK(rb.lockCurrent());
  ZEV_ASSERT_OK(rb.putText("AKTENZ", "R-7"));
  ZEV_ASSERT_OK(rb.commit());
  ZEV_ASSERT_OK(rb.unlockAll());

  std::filesystem::path folder = dir.path() / "anlagen" / "1000042" / "briefe";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "brief.pdf") << "x";
  xbase::WorkArea& an = ws.table("ANLAGE");
  ZEV_ASSERT_OK(an.setOrder(1));
  ASSERT_TRUE(*an.seek(xbase::SeekKey::ofText("1000042")));
  ZEV_ASSERT_OK(an.lockCurrent());
  ZEV_ASSERT_OK(an.putText("BASISDIR", ""));
  ZEV_ASSERT_OK(an.putText("NAMEANLAGE", "1000042/briefe/brief.pdf"));
  ZEV_ASSERT_OK(an.commit());
  ZEV_ASSERT_OK(an.unlockAll());

  DeletionOptions o;
  o.lKeep = true;
  o.lDeleteFiles = true;
  o.cAnlagePfad = (dir.path() / "anlagen").string();
  auto r = MemberDeletion(tables, keyed).deleteAllRecordsOf("1000042", o);
  ASSERT_TRUE(r.isOk()) << r.status().message();
  EXPECT_TRUE(r->deleted);
  EXPECT_EQ(rows("RECHTSCH", "1000042"), 2);
  EXPECT_EQ(rows("RBRAKTE", "1000042"), 0);
  ASSERT_EQ(r->adviceFiles.size(), 2u);
  EXPECT_TRUE(r->adviceFiles[0].aktenz == "R-7" || r->adviceFiles[1].aktenz == "R-7");
  EXPECT_FALSE(std::filesystem::exists(folder / "brief.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "anlagen" / "1000042"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "anlagen"));
  EXPECT_TRUE(r->filesNotDeleted.empty());
}

TEST_F(Cascade, AnEmptyNumberDeletesNothing) {
  ws.append("JOURNAL", [](xbase::WorkArea&) {});  // a row without a member number
  auto r = MemberDeletion(tables, keyed).deleteAllRecordsOf("   ", {});
  EXPECT_EQ(r.status().code(), StatusCode::InvalidArgument);
  EXPECT_EQ(rows("JOURNAL", ""), 1);
}

TEST_F(Cascade, TheProgramsCatalogueGivesTheSameTables) {
  auto cat = data::IndexCatalogue::read(ws.table("INDEX"));
  ASSERT_TRUE(cat.isOk()) << cat.status().message();
  EXPECT_EQ(MemberKeyedTables::fromCatalogue(cat->indexRows()), keyed);
}

}  // namespace
}  // namespace zev::members
