// The table object as the program's dialogs use it: openings shared by
// name, aliases, shared and exclusive use, the argument forms, releasing,
// and the failures the person is told about.
#include <gtest/gtest.h>

#include <fstream>

#include "data/SharedTable.h"
#include "DataTestSupport.h"
#include "xbase/Environment.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"

namespace zev::data {
namespace {

using test::ScriptedUi;
using Arg = NetTableRequest::Arg;

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool logged(const DataSession& s, const std::string& part) {
  for (const auto& e : s.loggedEntries())
    if (e.find(part) != std::string::npos) return true;
  return false;
}

class TableAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    test::createTable(dir_ / "MITGLIED.DBF", "MITGNR C 12, NAME C 30, BETRAG N 7 2");
    test::createTable(dir_ / "1ABC.DBF", "X C 1");
    std::filesystem::create_directories(dir_ / "alt");
    test::createTable(dir_ / "alt" / "MITGLIED.DBF", "MITGNR C 12");
  }
  std::string table(const std::string& name) { return (dir_ / name).string(); }

  test::TempDir dir_;
  test::TestPlatform platform_;
  ScriptedUi ui_;
  DataSession session_{platform_, ui_};
};

TEST_F(TableAccess, OpeningTwiceSharesOneAreaUntilBothAreReleased) {
  auto list = SharedTable::open(session_, table("MITGLIED"));
  auto dialog = SharedTable::open(session_, table("MITGLIED.dbf"));
  ASSERT_TRUE(list->lOK);
  ASSERT_TRUE(dialog->lOK);
  EXPECT_EQ(list.get(), dialog.get());
  EXPECT_TRUE(endsWith(list->cName, "/MITGLIED.DBF")) << list->cName;
  EXPECT_EQ(list->openedName(), list->cName);
  EXPECT_EQ(list->Alias, "MITGLIED");
  EXPECT_EQ(list->RDD, "DBFCDX");
  EXPECT_EQ(session_.env().areas().size(), 1u);
  EXPECT_EQ(session_.registry().count(list->cName), 2);

  dialog->release();
  EXPECT_NE(list->area(), nullptr) << "one opening is left";
  EXPECT_EQ(session_.registry().count(list->cName), 1);
  list->release();
  EXPECT_EQ(list->Area, 0);
  EXPECT_EQ(list->area(), nullptr);
  EXPECT_TRUE(session_.env().areas().empty());
}

TEST_F(TableAccess, ReleasingWithForceClosesAndKeepOneNeverCloses) {
  auto a = SharedTable::open(session_, table("MITGLIED"));
  SharedTable::open(session_, table("MITGLIED"));
  a->release(false, true);
  a->release(false, true);
  EXPECT_EQ(session_.registry().count(a->cName), 1);
  EXPECT_NE(a->area(), nullptr);
  SharedTable::open(session_, table("MITGLIED"));
  a->release(true);
  EXPECT_EQ(session_.registry().count(a->cName), 0);
  EXPECT_EQ(a->Area, 0);
}

TEST_F(TableAccess, ExclusiveUseOfATableHeldSharedHereAsksInsteadOfOpeningASecondArea) {
  auto shared = SharedTable::open(session_, table("MITGLIED"));
  ASSERT_TRUE(shared->lOK);
  ui_.answer(Answer::Yes, "kann momentan nicht geöffnet werden");
  ui_.answer(Answer::No, "kann momentan nicht geöffnet werden");
  auto exclusive = SharedTable::open(session_, table("MITGLIED"), /*lShared=*/false);
  EXPECT_FALSE(exclusive->lOK);
  EXPECT_NE(exclusive.get(), shared.get());
  EXPECT_EQ(session_.env().areas().size(), 1u);
  EXPECT_TRUE(logged(session_, "konnte nicht geöffnet werden (Shareproblem (3))!"));
  EXPECT_TRUE(session_.programEndRequested());
  EXPECT_NE(shared->area(), nullptr) << "the shared opening is untouched";
}

TEST_F(TableAccess, ExclusiveUseWhileAnotherWorkstationHasTheTableOpen) {
  ScriptedUi otherUi;
  DataSession other(platform_, otherUi);
  auto there = SharedTable::open(other, table("MITGLIED"));
  ASSERT_TRUE(there->lOK);

  // Quiet openings for batch steps report only through lOK.
  auto quiet = SharedTable::open(session_, false, table("MITGLIED"), false);
  EXPECT_FALSE(quiet->lOK);
  EXPECT_FALSE(session_.programEndRequested());

  // The person is asked, tries again once, then gives up.
  ui_.answer(Answer::Yes, "MITGLIED.DBF");
  ui_.answer(Answer::No, "MITGLIED.DBF");
  auto asked = SharedTable::open(session_, table("MITGLIED"), false);
  EXPECT_FALSE(asked->lOK);
  EXPECT_TRUE(logged(session_, "(Shareproblem (2))!"));
  EXPECT_TRUE(logged(session_, "Programm wurde nach Hinweis an User mit KillTask() beendet"));
  EXPECT_TRUE(session_.programEndRequested());

  // Once the other workstation has left, the exclusive opening succeeds.
  there->release();
  auto later = SharedTable::open(session_, table("MITGLIED"), false);
  EXPECT_TRUE(later->lOK);
  EXPECT_FALSE(later->lShared);
}

TEST_F(TableAccess, AliasesFollowTheFileNameAndStayUnique) {
  auto digit = SharedTable::open(session_, table("1ABC"));
  EXPECT_EQ(digit->Alias, "BABC");
  auto member = SharedTable::open(session_, table("MITGLIED"));
  auto older = SharedTable::open(session_, table("alt/MITGLIED"));
  EXPECT_EQ(member->Alias, "MITGLIED");
  EXPECT_EQ(older->Alias, "MITGLIEE");
  EXPECT_NE(member->Area, older->Area);
}

TEST_F(TableAccess, AMissingTableIsLoggedShownAndEndsTheProgram) {
  ui_.expectMessage("existiert nicht");
  auto t = SharedTable::open(session_, table("FEHLT"));
  EXPECT_FALSE(t->lOK);
  EXPECT_TRUE(logged(session_, "FEHLT.DBF wurde nicht gefunden!"));
  EXPECT_TRUE(logged(session_, "Aufgerufen von: "));
  EXPECT_TRUE(session_.programEndRequested());
}

TEST_F(TableAccess, AMissingTableOpenedQuietlyOnlyReturnsFalse) {
  auto t = SharedTable::open(session_, false, table("FEHLT"));
  EXPECT_FALSE(t->lOK);
  EXPECT_TRUE(logged(session_, "Programm wurde nicht beendet"));
  EXPECT_FALSE(session_.programEndRequested());
}

TEST_F(TableAccess, ADamagedTableIsShownWithItsReason) {
  {
    std::ofstream(dir_ / "KAPUTT.DBF") << "kein dBase";
  }
  ui_.expectMessage("Folgende Datenbank kann nicht geöffnet werden: ");
  auto t = SharedTable::open(session_, table("KAPUTT"));
  EXPECT_FALSE(t->lOK);
  EXPECT_NE(t->cError.find("DosCode"), std::string::npos) << t->cError;
}

TEST_F(TableAccess, TheLooseArgumentListOfNew) {
  auto cb = NetTableRequest::IndexCallback([] { return std::vector<std::string>{"A", "B"}; });
  struct Case {
    const char* what;
    std::vector<Arg> args;
    bool show, shared, newArea, readOnly;
    std::vector<std::string> index;
    std::string driver;
  };
  const Case cases[] = {
      {"name alone", {std::string("X")}, true, true, true, false, {}, ""},
      {"logical first", {false, std::string("X"), false}, false, false, true, false, {}, ""},
      {"object first is ignored", {std::monostate{}, std::string("X"), true, false, true}, true, true, false, true, {}, ""},
      {"index list", {std::string("X"), true, true, false, std::vector<std::string>{"I1"}}, true, true, true, false, {"I1"}, ""},
      {"index callback", {std::string("X"), Arg{}, Arg{}, Arg{}, cb}, true, true, true, false, {"A", "B"}, ""},
      {"driver in the index place", {std::string("X"), true, true, false, std::string("dbfntx")}, true, true, true, false, {}, "DBFNTX"},
      {"format hint", {std::string("X"), true, true, false, Arg{}, std::string("CDX")}, true, true, true, false, {}, "CDX"},
  };
  for (const auto& c : cases) {
    auto r = NetTableRequest::fromArgs(c.args);
    ASSERT_TRUE(r.isOk()) << c.what << ": " << r.status().message();
    EXPECT_EQ(r->cName, "X") << c.what;
    EXPECT_EQ(r->lShowErrorBox, c.show) << c.what;
    EXPECT_EQ(r->lShared, c.shared) << c.what;
    EXPECT_EQ(r->lNewArea, c.newArea) << c.what;
    EXPECT_EQ(r->lReadOnly, c.readOnly) << c.what;
    EXPECT_EQ(r->aIndex, c.index) << c.what;
    EXPECT_EQ(r->cDriver, c.driver) << c.what;
  }
  EXPECT_FALSE(NetTableRequest::fromArgs({true}).isOk()) << "a name is needed";
  EXPECT_FALSE(NetTableRequest::fromArgs({std::string("X"), std::string("ja")}).isOk()) << "lShared is logical";

  auto opened = SharedTable::open(session_, std::vector<Arg>{false, table("MITGLIED"), false});
  EXPECT_TRUE(opened->lOK);
  EXPECT_FALSE(opened->lShared);
  EXPECT_TRUE(opened->area()->isExclusive());
}

TEST_F(TableAccess, MoreThanFifteenIndexFilesAttachTheFirstFifteen) {
  std::vector<std::string> files;
  {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    auto a = env.open(dir_ / "MITGLIED.DBF", {.exclusive = true});
    ASSERT_TRUE(a.isOk());
    for (int i = 1; i <= 17; ++i) {
      xbase::IndexOnOptions o;
      o.key = i % 2 ? "NAME" : "MITGNR";
      o.file = dir_ / ("IND" + std::to_string(i) + ".NTX");
      ASSERT_TRUE(xbase::IndexCommands::indexOn(**a, o).isOk());
      files.push_back("IND" + std::to_string(i));
    }
  }
  ui_.expectMessage("Hinweis für den Entwickler");
  auto t = SharedTable::open(session_, table("MITGLIED"), true, true, false, files);
  ASSERT_TRUE(t->lOK) << t->cError;
  EXPECT_EQ(t->aIndex.size(), 15u);
  EXPECT_EQ(t->area()->indexCount(), 15u);
  EXPECT_EQ(ui_.messageTexts()[0], "Tabelle " + t->cName +
                                       ": Die Höchstzahl der Indexdateien wurde überschritten.\r\nAnzahl Soll: 17\r\n"
                                       "geöffnet: 15");
  EXPECT_TRUE(logged(session_, "Anzahl Soll: 17"));
  ZEV_EXPECT_OK(t->area()->setOrder(1));
}

// A member table cut short (a restore broke off, a disk failed): it opens
// with what is there, the clerk is told once to call the administrator, and
// the log keeps it each time.
TEST_F(TableAccess, ATableCutShortOpensAndTheClerkIsToldOnce) {
  {
    xbase::Environment env;
    auto a = env.open(dir_ / "MITGLIED.DBF");
    ASSERT_TRUE(a.isOk());
    for (const char* nr : {"1001", "1002", "1003"}) {
      ZEV_ASSERT_OK((*a)->appendBlank());
      ZEV_ASSERT_OK((*a)->putText("MITGNR", nr));
    }
    ZEV_ASSERT_OK(env.closeAll());
  }
  const auto file = dir_ / "MITGLIED.DBF";
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 30);  // into record 3

  ui_.expectMessage("Datei beschädigt");
  for (int opening = 1; opening <= 2; ++opening) {
    auto t = SharedTable::open(session_, table("MITGLIED"));
    ASSERT_TRUE(t->lOK) << t->cError;
    EXPECT_EQ(t->area()->lastRec().valueOr(0), 2u);
    t->release();
  }
  ASSERT_EQ(ui_.messageTexts().size(), 1u);
  EXPECT_NE(ui_.messageTexts()[0].find("Die Tabelle MITGLIED.DBF ist abgeschnitten: ihr Kopf nennt 3 Sätze"),
            std::string::npos)
      << ui_.messageTexts()[0];
  EXPECT_NE(ui_.messageTexts()[0].find("Administrator"), std::string::npos);
  size_t entries = 0;
  for (const auto& e : session_.loggedEntries()) entries += e.find("abgeschnitten") != std::string::npos;
  EXPECT_EQ(entries, 2u);
}

TEST_F(TableAccess, ClosingEverythingEmptiesTheRegistry) {
  auto a = SharedTable::open(session_, table("MITGLIED"));
  auto b = SharedTable::open(session_, table("1ABC"));
  EXPECT_EQ(session_.tableFolder(a->Area), dir_.path().string() + "/");
  ZEV_EXPECT_OK(session_.closeAllTables());
  EXPECT_TRUE(session_.registry().empty());
  EXPECT_EQ(a->Area, 0);
  EXPECT_EQ(b->area(), nullptr);
  EXPECT_EQ(session_.tableFolder(1), "");
  a->release();  // releasing a closed table does nothing
}

TEST_F(TableAccess, NotInANewAreaTheTableTakesThePlaceOfTheCurrentOne) {
  auto a = SharedTable::open(session_, table("MITGLIED"));
  auto b = SharedTable::open(session_, table("1ABC"), true, /*lNewArea=*/false);
  ASSERT_TRUE(b->lOK);
  EXPECT_EQ(a->area(), nullptr);
  EXPECT_EQ(session_.env().areas().size(), 1u);
  EXPECT_EQ(session_.registry().count(a->cName), 0);
}

}  // namespace
}  // namespace zev::data
