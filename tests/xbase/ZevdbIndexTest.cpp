// The administrator's index work with zevdb, run as a program: INDEX ON for
// a table, records appended later land in the tag, the tag orders a dump,
// info lists it, verify finds it sound; a record changed behind the index's
// back is reported, and reindex mends it.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineTestUtil.h"
#include "ToolRun.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/StandardIndexes.h"

namespace zev::xbase {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Overwrites the first bytes of a record in the DBF file, as another program
// without the indexes would.
void scribble(const std::filesystem::path& dbf, uint32_t recno, const std::string& bytes) {
  std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
  unsigned char h[12];
  f.read(reinterpret_cast<char*>(h), sizeof h);
  const uint32_t headerLength = h[8] | h[9] << 8, recordLength = h[10] | h[11] << 8;
  f.seekp(headerLength + (recno - 1) * recordLength + 1);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ZevdbIndex, IndexDumpInfoVerifyAndReindexATable) {
  test::TempDir dir;
  const std::string table = (dir / "KUNDEN.DBF").string();
  ASSERT_EQ(test::runZevdb({"create", table, "--fields", "NAME C 20, BEITRAG N 9 2, AKTIV L"}).exitCode, 0);
  for (const char* name : {"NAME=Müller", "NAME=abel", "NAME=Özdemir"})
    ASSERT_EQ(test::runZevdb({"append", table, name, "AKTIV=J", "BEITRAG=10"}).exitCode, 0);

  auto r = test::runZevdb({"index", table, "--tag", "INAME", "--key", "UPPER(NAME)"}, true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "INAME       UPPER(NAME)")) << r.out;
  EXPECT_TRUE(contains(r.out, "3 Schlüssel aus 3 Sätzen in KUNDEN.CDX")) << r.out;
  r = test::runZevdb({"index", table, "--tag", "IBEITR", "--key", "BEITRAG", "--for", "AKTIV", "--descending"}, true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  r = test::runZevdb({"index", table, "--tag", "IX", "--key", "UPPER(NAMEX)"}, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.out, "Unbekanntes Feld")) << r.out;
  r = test::runZevdb({"index", table, "--key", "NAME"}, true);
  EXPECT_EQ(r.exitCode, 2) << "a tag needs a name";

  ASSERT_EQ(test::runZevdb({"append", table, "NAME=Bauer", "AKTIV=N"}).exitCode, 0);
  r = test::runZevdb({"dump", table, "--tag", "INAME", "--columns", "NAME"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "Satz\tGelöscht\tNAME\n2\t\tabel\n4\t\tBauer\n1\t\tMüller\n3\t\tÖzdemir\n");
  r = test::runZevdb({"dump", table, "--tag", "IBEITR", "--json", "--columns", "NAME"});
  EXPECT_EQ(r.out, "[\"_recno\",\"_deleted\",\"NAME\"]\n[3,false,\"Özdemir\"]\n[2,false,\"abel\"]\n[1,false,\"Müller\"]\n");
  r = test::runZevdb({"dump", table, "--tag", "NOPE"}, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.out, "Die Sortierung NOPE gibt es")) << r.out;

  r = test::runZevdb({"info", table});
  EXPECT_TRUE(contains(r.out, " 1  INAME       UPPER(NAME)  (Typ C, 4 Schlüssel)")) << r.out;
  EXPECT_TRUE(contains(r.out, " 2  IBEITR      BEITRAG  FOR AKTIV  DESCENDING  (Typ N, 3 Schlüssel)")) << r.out;

  r = test::runZevdb({"verify", table});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "2 Sortierungen geprüft, keine Fehler.")) << r.out;

  scribble(table, 2, "Zander");
  r = test::runZevdb({"verify", table});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "FEHLER KUNDEN.CDX   INAME")) << r.out;
  EXPECT_TRUE(contains(r.out, "Satz 2 steht mit falschem Schlüssel im Index.")) << r.out;

  r = test::runZevdb({"reindex", table});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "2 Sortierungen in 1 Datei neu aufgebaut.")) << r.out;
  EXPECT_EQ(test::runZevdb({"verify", table}).exitCode, 0);
  r = test::runZevdb({"dump", table, "--tag", "INAME", "--columns", "NAME"});
  EXPECT_EQ(r.out, "Satz\tGelöscht\tNAME\n4\t\tBauer\n1\t\tMüller\n3\t\tÖzdemir\n2\t\tZander\n");
}

// A table of a data set: the catalogue INDEX.DBF beside it names the tags
// its index file must have. Verify reports a catalogued tag the file lacks,
// reindex builds it; and an index file too damaged to open is written anew
// from the catalogue, while dump reads the table without it meanwhile.
// Another xBase program keeps a unique tag without passing a key value on
// to the next record when the record holding it changes: the value is then
// missing, which its readers do not mind. verify notes it (and fails only
// when strict); a key that does not belong to its record stays a fault.
TEST(ZevdbIndex, AUniqueTagWithoutAValueNotPassedOnIsANote) {
  test::TempDir dir;
  const std::string table = (dir / "ORTE.DBF").string();
  ASSERT_EQ(test::runZevdb({"create", table, "--fields", "NAME C 10"}).exitCode, 0);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(test::runZevdb({"append", table, "NAME=Yburg"}).exitCode, 0);
  ASSERT_EQ(test::runZevdb({"index", table, "--tag", "IUNI", "--key", "NAME", "--unique"}).exitCode, 0);
  scribble(table, 2, "Xdorf     ");  // the other program changed record 2: "Xdorf" has no key

  auto r = test::runZevdb({"verify", table}, true);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Hinweis: Eindeutiger Index mit 1 Schlüsselwerten, nach den Sätzen 2")) << r.out;
  r = test::runZevdb({"verify", table, "--streng"}, true);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "FEHLER")) << r.out;

  scribble(table, 1, "Zell      ");  // now the key "Yburg" belongs to no record
  r = test::runZevdb({"verify", table}, true);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_FALSE(contains(r.out, "Hinweis")) << r.out;

  ASSERT_EQ(test::runZevdb({"reindex", table}).exitCode, 0);
  r = test::runZevdb({"verify", table, "--streng"}, true);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  r = test::runZevdb({"dump", table, "--tag", "IUNI", "--columns", "NAME"});
  EXPECT_EQ(r.out, "Satz\tGelöscht\tNAME\n2\t\tXdorf\n1\t\tZell\n");
}

// The administrator packs a table: deleted records go for good, the tags
// are built anew; while a workstation has the table open nothing changes.
TEST(ZevdbIndex, PackRemovesDeletedRecordsOnlyWhenNobodyHasTheTableOpen) {
  test::TempDir dir;
  const std::string table = (dir / "KUNDEN.DBF").string();
  const std::string other = (dir / "ORTE.DBF").string();
  ASSERT_EQ(test::runZevdb({"create", table, "--fields", "NAME C 20, NOTIZ M"}).exitCode, 0);
  ASSERT_EQ(test::runZevdb({"create", other, "--fields", "ORT C 20"}).exitCode, 0);
  for (const char* name : {"NAME=Müller", "NAME=Abel", "NAME=Özdemir"})
    ASSERT_EQ(test::runZevdb({"append", table, name, "NOTIZ=Notiz zu " + std::string(name + 5)}).exitCode, 0);
  ASSERT_EQ(test::runZevdb({"index", table, "--tag", "INAME", "--key", "UPPER(NAME)"}).exitCode, 0);
  Environment env;
  StandardIndexes::install(env);
  {
    auto a = env.open(table);
    ASSERT_TRUE(a) << a.status().message();
    ZEV_ASSERT_OK((*a)->goTo(2));
    ZEV_ASSERT_OK((*a)->lockCurrent());
    ZEV_ASSERT_OK((*a)->deleteRecord());
    ZEV_ASSERT_OK((*a)->commit());
    // Still open here, as on a workstation: the pack refuses.
    auto r = test::runZevdb({"pack", table}, true);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "noch von einem anderen Anwender geöffnet")) << r.out;
    r = test::runZevdb({"pack", dir.path().string()}, true);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "KUNDEN.DBF: nicht gepackt.")) << r.out;
    EXPECT_TRUE(contains(r.out, "ORTE.DBF: 0 Sätze behalten, 0 gelöschte entfernt.")) << r.out;
    ZEV_ASSERT_OK(env.close(*a));
  }
  EXPECT_EQ(test::runZevdb({"dump", table, "--deleted", "--columns", "NAME"}).out,
            "Satz\tGelöscht\tNAME\n1\t\tMüller\n2\t*\tAbel\n3\t\tÖzdemir\n")
      << "nothing changed while the table was open";

  auto r = test::runZevdb({"pack", table}, true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "KUNDEN.DBF: 2 Sätze behalten, 1 gelöschte entfernt, 1 Sortierung neu aufgebaut."))
      << r.out;
  EXPECT_EQ(test::runZevdb({"dump", table, "--tag", "INAME", "--columns", "NAME,NOTIZ"}).out,
            "Satz\tGelöscht\tNAME\tNOTIZ\n1\t\tMüller\tNotiz zu Müller\n2\t\tÖzdemir\tNotiz zu Özdemir\n");
  r = test::runZevdb({"verify", table, "--streng"}, true);
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(ZevdbIndex, ADataSetTableGetsTheTagsItsCatalogueLists) {
  test::TempDir dir;
  const std::string table = (dir / "KUNDEN.DBF").string();
  const std::string catalogue = (dir / "INDEX.DBF").string();
  ASSERT_EQ(test::runZevdb({"create", table, "--fields", "NAME C 20, BEITRAG N 9 2"}).exitCode, 0);
  for (const char* name : {"NAME=Müller", "NAME=abel", "NAME=Özdemir"})
    ASSERT_EQ(test::runZevdb({"append", table, name, "BEITRAG=10"}).exitCode, 0);
  ASSERT_EQ(test::runZevdb({"create", catalogue, "--fields", "DATABASE C 12, INDEXFILE C 10, INDEX C 100"}).exitCode, 0);
  ASSERT_EQ(test::runZevdb({"append", catalogue, "DATABASE=KUNDEN.DBF", "INDEXFILE=INAME", "INDEX=UPPER(NAME)"}).exitCode,
            0);
  ASSERT_EQ(test::runZevdb({"append", catalogue, "DATABASE=KUNDEN.DBF", "INDEXFILE=IBEITR", "INDEX=BEITRAG"}).exitCode, 0);
  ASSERT_EQ(test::runZevdb({"index", table, "--tag", "INAME", "--key", "UPPER(NAME)"}).exitCode, 0);

  auto r = test::runZevdb({"verify", table});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Der Index IBEITR fehlt (der Index-Katalog INDEX.DBF nennt ihn)")) << r.out;
  r = test::runZevdb({"reindex", table}, true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "2 Sortierungen in 1 Datei neu aufgebaut.")) << r.out;
  r = test::runZevdb({"verify", table});
  EXPECT_EQ(r.exitCode, 0) << r.out;

  // The file header scribbled over: the table still lists, the index is
  // written anew from the catalogue.
  {
    std::fstream f(dir / "KUNDEN.CDX", std::ios::in | std::ios::out | std::ios::binary);
    f.write(std::string(700, '\x5A').data(), 700);
  }
  r = test::runZevdb({"dump", table, "--columns", "NAME"}, true);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Warnung: Die Indexdatei KUNDEN.CDX ist beschädigt")) << r.out;
  EXPECT_TRUE(contains(r.out, "1\t\tMüller\n2\t\tabel\n3\t\tÖzdemir\n")) << r.out;
  r = test::runZevdb({"verify", table});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  r = test::runZevdb({"append", table, "NAME=Bauer"}, true);
  EXPECT_EQ(r.exitCode, 1) << "no record without its keys";
  r = test::runZevdb({"reindex", table}, true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(test::runZevdb({"verify", table}).exitCode, 0);
  r = test::runZevdb({"dump", table, "--tag", "INAME", "--columns", "NAME"});
  EXPECT_EQ(r.out, "Satz\tGelöscht\tNAME\n2\t\tabel\n1\t\tMüller\n3\t\tÖzdemir\n");
}

}  // namespace
}  // namespace zev::xbase
