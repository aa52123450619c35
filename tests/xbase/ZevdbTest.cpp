// The administrator's table tool, run as a program: create a table, append
// records as typed on the command line, list them.
#include <gtest/gtest.h>

#include "ToolRun.h"
#include "support/TempDir.h"

namespace zev::xbase {
namespace {

TEST(Zevdb, CreateAppendAndDumpATable) {
  test::TempDir dir;
  const std::string table = (dir / "DEMO.DBF").string();
  auto r = test::runZevdb({"create", table, "--fields", "NAME C 20, BEITRAG N 9 2, EINTRITT D, AKTIV L, NOTIZ M"});
  ASSERT_EQ(r.exitCode, 0);
  r = test::runZevdb({"create", table, "--fields", "NAME C 20"}, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("existiert bereits"), std::string::npos) << r.out;

  ASSERT_EQ(test::runZevdb({"append", table, "NAME=Müller", "BEITRAG=96,00", "EINTRITT=01.01.2020", "AKTIV=J",
                            "NOTIZ=Zahlt bar.\nDanke."})
                .exitCode,
            0);
  ASSERT_EQ(test::runZevdb({"append", table, "name=Weiß", "aktiv=nein"}).exitCode, 0);

  // Refused values name the field and add no record.
  struct Bad {
    const char* value;
    const char* says;
  } bad[] = {{"BEITRAG=zwölf", "keine Zahl"},
             {"BEITRAG=12345678,00", "passt nicht"},
             {"EINTRITT=31.02.2020", "kein gültiges Datum"},
             {"AKTIV=vielleicht", "kein logischer Wert"},
             {"ORT=Bonn", "ORT"},
             {"NAME", "FELD=WERT"}};
  for (const auto& b : bad) {
    r = test::runZevdb({"append", table, b.value}, true);
    EXPECT_NE(r.exitCode, 0) << b.value;
    EXPECT_NE(r.out.find(b.says), std::string::npos) << r.out;
  }

  r = test::runZevdb({"dump", table, "--json"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "[\"_recno\",\"_deleted\",\"NAME\",\"BEITRAG\",\"EINTRITT\",\"AKTIV\",\"NOTIZ\"]\n"
            "[1,false,\"Müller\",96.00,\"20200101\",true,\"Zahlt bar.\\nDanke.\"]\n"
            "[2,false,\"Weiß\",0.00,\"\",false,\"\"]\n");
  r = test::runZevdb({"dump", table});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "Satz\tGelöscht\tNAME\tBEITRAG\tEINTRITT\tAKTIV\tNOTIZ\n"
            "1\t\tMüller\t96.00\t01.01.2020\tJ\tZahlt bar.\\nDanke.\n"
            "2\t\tWeiß\t0.00\t\tN\t\n");
  r = test::runZevdb({"info", table});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Sätze:            2 (im Kopf 2, gelöscht markiert 0)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DEMO.FPT, FPT (FLEX), Blockgröße 64"), std::string::npos) << r.out;
}

TEST(Zevdb, AppendNamesLettersItReplacesAndRefusesWhatHasNoReplacement) {
  test::TempDir dir;
  const std::string table = (dir / "NAMEN.DBF").string();
  ASSERT_EQ(test::runZevdb({"create", table, "--fields", "NAME C 30, ORT C 20"}).exitCode, 0);
  auto r = test::runZevdb({"append", table, "NAME=Wróbel-Łukasiewicz", "ORT=Gdańsk"});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("NAME: ersetzt Ł → L"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ORT: ersetzt ń → n"), std::string::npos) << r.out;
  r = test::runZevdb({"append", table, "NAME=Anna 😀"}, true);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("Das Zeichen >😀< in NAME kann nicht gespeichert werden."), std::string::npos) << r.out;
  r = test::runZevdb({"dump", table});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "Satz\tGelöscht\tNAME\tORT\n1\t\tWróbel-Lukasiewicz\tGdansk\n");
}

}  // namespace
}  // namespace zev::xbase
