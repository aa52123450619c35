// The index catalogue INDEX as the program reads it at start: its order,
// the optional columns, the " UNIQUE" suffix, and the copy AINDEXALL.
#include <gtest/gtest.h>

#include "data/IndexCatalogue.h"
#include "DataTestSupport.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::data {
namespace {

// A catalogue table with the given fields and rows ("FIELD=value").
std::filesystem::path writeCatalogue(const std::filesystem::path& dir, const std::string& fields,
                                     const std::vector<std::vector<std::string>>& rows) {
  auto file = dir / "INDEX.DBF";
  test::createTable(file, fields);
  xbase::Environment env;
  auto a = env.open(file);
  EXPECT_TRUE(a.isOk());
  for (const auto& row : rows) {
    EXPECT_TRUE((*a)->appendBlank().isOk());
    for (const auto& cell : row) {
      auto eq = cell.find('=');
      std::string field = cell.substr(0, eq), value = cell.substr(eq + 1);
      if ((*a)->field(field)->type == 'L') EXPECT_TRUE((*a)->putLogical(field, value == "T").isOk());
      else EXPECT_TRUE((*a)->putText(field, value).isOk());
    }
  }
  EXPECT_TRUE(env.closeAll().isOk());
  return file;
}

Result<IndexCatalogue> readCatalogue(const std::filesystem::path& file) {
  xbase::Environment env;
  auto a = env.open(file);
  if (!a) return a.status();
  return IndexCatalogue::read(**a);
}

TEST(IndexCatalogue, RowsComeInCatalogueOrderWithTheirOptionsAndAIndexAllKeepsThemAsWritten) {
  test::TempDir dir;
  auto file = writeCatalogue(
      dir.path(), "FOLGE C 2, DATABASE C 20, INDEXFILE C 20, INDEX C 200, ANWGRUPPE C 40, INDEXORDER C 2, UNIQUE L, DESC L",
      {{"FOLGE=02", "DATABASE=MITGLIED", "INDEXFILE=IMITGNAM", "INDEX=NAME+VNAME", "INDEXORDER=02"},
       {"FOLGE=02", "DATABASE=MITGLIED", "INDEXFILE=IMITGNR", "INDEX=mitgnr unique", "INDEXORDER=01",
        "ANWGRUPPE=Mitglieder"},
       {"FOLGE=01", "DATABASE=TABELLE", "INDEXFILE=ITYP", "INDEX=TYP+TABNR", "INDEXORDER=01", "UNIQUE=T"},
       {"FOLGE=05", "DATABASE=JOURNAL", "INDEXFILE=IBUJOURN", "INDEX=IFELD", "INDEXORDER=02", "DESC=T"},
       {"FOLGE=05", "DATABASE=BEITRAG.DBF", "INDEXFILE=", "INDEX="}});
  auto c = readCatalogue(file);
  ASSERT_TRUE(c.isOk()) << c.status().message();
  EXPECT_EQ(c->keyExpression(), "FOLGE+DATABASE+INDEXORDER");

  std::vector<std::string> order;
  for (const auto& e : c->entries()) order.push_back(e.table + " " + e.indexFile);
  EXPECT_EQ(order, (std::vector<std::string>{"TABELLE ITYP", "MITGLIED IMITGNR", "MITGLIED IMITGNAM",
                                             "BEITRAG ", "JOURNAL IBUJOURN"}));
  const auto& byNumber = c->entries()[1];
  EXPECT_EQ(byNumber.key, "mitgnr");
  EXPECT_TRUE(byNumber.unique) << "the \" UNIQUE\" suffix";
  EXPECT_TRUE(c->entries()[0].unique) << "the UNIQUE column";
  EXPECT_FALSE(c->entries()[2].unique);
  EXPECT_TRUE(c->entries()[4].descending);

  auto all = c->indexRows();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[1], (AIndexRow{"MITGLIED", "IMITGNR", "MITGNR UNIQUE"}));
  EXPECT_EQ(all[3], (AIndexRow{"BEITRAG.DBF", "", ""})) << "a table listed for packing only";
  EXPECT_EQ(c->entries()[3].table, "BEITRAG");
}

TEST(IndexCatalogue, WithoutFolgeTheRowsAreOrderedByTableAndTag) {
  test::TempDir dir;
  auto file = writeCatalogue(dir.path(), "DATABASE C 20, INDEXFILE C 20, INDEX C 200",
                             {{"DATABASE=MITGLIED", "INDEXFILE=IMITGNR", "INDEX=MITGNR"},
                              {"DATABASE=JOURNAL", "INDEXFILE=IMIJOURN", "INDEX=MITGNR"},
                              {"DATABASE=JOURNAL", "INDEXFILE=IBUJOURN", "INDEX=IFELD"}});
  auto c = readCatalogue(file);
  ASSERT_TRUE(c.isOk()) << c.status().message();
  EXPECT_EQ(c->keyExpression(), "DATABASE+INDEXFILE");
  EXPECT_FALSE(c->hasFolge());
  std::vector<std::string> tags;
  for (const auto& e : c->entries()) tags.push_back(e.indexFile);
  EXPECT_EQ(tags, (std::vector<std::string>{"IBUJOURN", "IMIJOURN", "IMITGNR"}));
}

TEST(IndexCatalogue, TheCataloguesOwnKeyUsesThePresentColumns) {
  struct Case {
    const char* fields;
    const char* key;
  };
  const Case cases[] = {
      {"FOLGE C 2, DATABASE C 20, INDEXFILE C 20, INDEX C 200, INDEXORDER C 2", "FOLGE+DATABASE+INDEXORDER"},
      {"FOLGE C 2, DATABASE C 20, INDEXFILE C 20, INDEX C 200", "FOLGE+DATABASE+INDEXFILE"},
      {"DATABASE C 20, INDEXFILE C 20, INDEX C 200, INDEXORDER C 2", "DATABASE+INDEXORDER"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    auto file = writeCatalogue(dir.path(), c.fields, {});
    xbase::Environment env;
    auto a = env.open(file);
    ASSERT_TRUE(a.isOk());
    EXPECT_EQ(IndexCatalogue::keyExpressionFor(**a), c.key) << c.fields;
  }
}

TEST(IndexCatalogue, AKeyWithoutTheColumnsTheProgramNeedsIsRefused) {
  test::TempDir dir;
  auto file = writeCatalogue(dir.path(), "DATABASE C 20, INDEX C 200", {});
  auto c = readCatalogue(file);
  ASSERT_FALSE(c.isOk());
  EXPECT_NE(c.status().message().find("INDEXFILE"), std::string::npos);
}

TEST(IndexCatalogue, TheUniqueSuffixIsABlankAndTheWord) {
  struct Case {
    const char* key;
    const char* expression;
    bool unique;
  };
  const Case cases[] = {{"MITGNR UNIQUE", "MITGNR", true},
                        {"MITGNR  unique  ", "MITGNR", true},
                        {"MITGNR+UNIQUE", "MITGNR+UNIQUE", false},
                        {"XUNIQUE", "XUNIQUE", false},
                        {"UNIQUE", "UNIQUE", false}};
  for (const auto& c : cases) {
    bool u = !c.unique;
    EXPECT_EQ(IndexCatalogue::withoutUnique(c.key, &u), c.expression) << c.key;
    EXPECT_EQ(u, c.unique) << c.key;
  }
}

TEST(IndexCatalogue, TheDeliveredCatalogueBecomesAIndexAll) {
  test::TempDir dir;
  test::copyNewDataSet(dir / "daten");
  test::TestPlatform platform;
  test::Workstation ws(platform, dir / "programm", dir / "daten");
  ZEV_ASSERT_OK(ws.app.readIndexCatalogue());
  auto rows = test::templateSchema().catalogueRows();
  ASSERT_EQ(ws.app.AINDEXALL.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(ws.app.AINDEXALL[i], (AIndexRow{rows[i].database, rows[i].indexFile, rows[i].index})) << i;
}

}  // namespace
}  // namespace zev::data
