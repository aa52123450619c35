// The tables in tests/fixtures/xbase were written by an independent engine;
// reading them must give exactly the values listed in their *.records.jsonl.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineTestUtil.h"
#include "JsonLine.h"
#include "ToolRun.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"

namespace zev::xbase {
namespace {

using test::JsonToken;

std::vector<std::string> readLines(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class FixtureTable : public ::testing::TestWithParam<std::string> {};

// Every field of every record, through the typed accessors, in natural order
// with deleted records shown.
TEST_P(FixtureTable, ReadsEveryRecordAsTheOtherEngineWroteIt) {
  const std::string table = GetParam();
  auto lines = readLines(test::fixturePath("xbase/" + table + ".records.jsonl"));
  ASSERT_FALSE(lines.empty());
  std::vector<JsonToken> columns;
  ASSERT_TRUE(test::parseJsonArray(lines[0], columns));

  Environment env;
  OpenOptions ro;
  ro.readOnly = true;
  auto opened = env.open(test::fixturePath("xbase/" + table + ".DBF"), ro);
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;
  ASSERT_EQ(a.fieldDefs().size() + 2, columns.size());
  for (size_t i = 0; i < a.fieldDefs().size(); ++i) EXPECT_EQ(a.fieldDefs()[i].name, columns[i + 2].text);

  ZEV_ASSERT_OK(a.goTop(DeletedMode::Show));
  size_t line = 1;
  for (; !a.eof(); ++line) {
    ASSERT_LT(line, lines.size()) << "more records than expected";
    std::vector<JsonToken> row;
    ASSERT_TRUE(test::parseJsonArray(lines[line], row));
    ASSERT_EQ(row.size(), columns.size());
    SCOPED_TRACE(table + " record " + row[0].text);
    EXPECT_EQ(std::to_string(a.recNo()), row[0].text);
    EXPECT_EQ(a.isDeleted(), row[1].kind == JsonToken::True);
    for (size_t i = 0; i < a.fieldDefs().size(); ++i) {
      const FieldDef& f = a.fieldDefs()[i];
      const JsonToken& want = row[i + 2];
      switch (f.type) {
        case 'C':
        case 'M': {
          auto v = a.getText(f.name);
          ASSERT_TRUE(v) << v.status().message();
          EXPECT_EQ(*v, want.text) << f.name;
          break;
        }
        case 'N': {
          auto v = a.getDecimal(f.name);
          ASSERT_TRUE(v) << v.status().message();
          EXPECT_EQ(v->toString(), want.text) << f.name;
          break;
        }
        case 'D': {
          auto v = a.getDate(f.name);
          ASSERT_TRUE(v);
          EXPECT_EQ(v->isEmpty() ? "" : v->toDtos(), want.text) << f.name;
          break;
        }
        case 'L': {
          auto v = a.getLogical(f.name);
          ASSERT_TRUE(v);
          EXPECT_EQ(*v, want.kind == JsonToken::True) << f.name;
          break;
        }
        default:
          FAIL() << "unexpected field type " << f.type;
      }
    }
    ZEV_ASSERT_OK(a.skip(1, DeletedMode::Show));
  }
  EXPECT_EQ(line, lines.size()) << "fewer records than expected";
}

// The administrator's dump prints the very same lines.
TEST_P(FixtureTable, ZevdbDumpReproducesTheExpectedLines) {
  const std::string table = GetParam();
  auto r = test::runZevdb({"dump", test::fixturePath("xbase/" + table + ".DBF").string(), "--json", "--deleted"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out == test::fileText(test::fixturePath("xbase/" + table + ".records.jsonl")))
      << "zevdb dump differs from " << table << ".records.jsonl";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTable, ::testing::Values("MEMBERS", "TEXTE", "KLASSEN", "LEER"));

TEST(FixtureHeader, HeaderFactsMatch) {
  struct Case {
    const char* table;
    uint8_t version;
    uint32_t records;
    uint16_t headerLength, recordLength;
    uint8_t flags;
    MemoKind memo;
    uint32_t blockSize;
  };
  const Case cases[] = {
      {"MEMBERS", 0xF5, 20000, 450, 166, 1, MemoKind::Fpt, 64},
      {"LEER", 0xF5, 0, 450, 166, 1, MemoKind::Fpt, 64},
      {"TEXTE", 0xF5, 31, 162, 65, 1, MemoKind::Fpt, 64},
      {"KLASSEN", 0x83, 12, 226, 59, 0, MemoKind::Dbt, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    Environment env;
    OpenOptions ro;
    ro.readOnly = true;
    auto a = env.open(test::fixturePath(std::string("xbase/") + c.table), ro);  // ".DBF" is added
    ASSERT_TRUE(a) << a.status().message();
    const DbfHeader& h = (*a)->table().header();
    EXPECT_EQ(h.version, c.version);
    EXPECT_EQ(h.recCount, c.records);
    EXPECT_EQ((*a)->table().knownCount(), c.records);
    EXPECT_EQ(h.headerLength, c.headerLength);
    EXPECT_EQ(h.recordLength, c.recordLength);
    EXPECT_EQ(h.flags, c.flags);
    ASSERT_NE((*a)->table().memo(), nullptr);
    EXPECT_EQ((*a)->table().memo()->kind(), c.memo);
    EXPECT_EQ((*a)->table().memo()->blockSize(), c.blockSize);
  }
}

TEST(FixtureHeader, DeletedRecordsAreHiddenByDefault) {
  Environment env;
  OpenOptions ro;
  ro.readOnly = true;
  auto a = env.open(test::fixturePath("xbase/KLASSEN.DBF"), ro);
  ASSERT_TRUE(a);
  int visible = 0;
  ZEV_ASSERT_OK((*a)->goTop());
  while (!(*a)->eof()) {
    EXPECT_FALSE((*a)->isDeleted());
    ++visible;
    ZEV_ASSERT_OK((*a)->skip());
  }
  EXPECT_EQ(visible, 11);  // record 10 is deleted
  auto r = test::runZevdb({"dump", test::fixturePath("xbase/KLASSEN.DBF").string(), "--json"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 12);  // header line + 11 records
  EXPECT_EQ(r.out.find("\"Ausgetreten\""), std::string::npos);
}

}  // namespace
}  // namespace zev::xbase
