// Tables written by this engine read back the same after reopening, and an
// independent reader (Debian's python3-dbf) sees the same values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "EngineTestUtil.h"
#include "JsonLine.h"
#include "ToolRun.h"
#include "support/CommandRun.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldCodec.h"
#include "xbase/FieldListParser.h"

namespace zev::xbase {
namespace {

using test::JsonToken;

const char* kStructure = "MITGNR C 12, NAME C 30, BEITRAG N 9 2, ANZAHL N 5, EINTRITT D, AKTIV L, NOTIZ M";

struct Member {
  std::string mitgnr, name;
  Decimal beitrag;
  int64_t anzahl;
  Date eintritt;
  bool aktiv;
  std::string notiz;
  bool deleted;
};

std::vector<Member> members() {
  std::string longNote;
  for (int i = 0; i < 3000; ++i) longNote += "Zeile " + std::to_string(i) + ": Grüße aus Köln, Größe §5 - ok\r\n";
  return {
      {"10100007", "Müller-Lüdenscheidt", Decimal(9600, 2), 1, Date::fromYmd(2020, 1, 1), true,
       "Zahlt bar im Büro.\r\nGrüße an die Familie; \"Anführungszeichen\" und Backslash \\ sowie Tab\tEnde.", false},
      {"10100011", "Öztürk", Decimal(-1250, 2), -42, Date(), false, "", false},
      {"10100013", "Weiß", Decimal(0, 2), 0, Date::fromYmd(1999, 12, 31), true, longNote, true},
      {"10100015", "Abel", Decimal(99999999, 2), 99999, Date::fromYmd(2026, 2, 28), false, "kurz", false},
  };
}

// Appends the members the way a clerk's dialog does: append (locked), put
// the fields, delete where wanted, commit.
void writeMembers(Environment& env, const std::filesystem::path& table) {
  auto opened = env.open(table);
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;
  for (const Member& m : members()) {
    ZEV_ASSERT_OK(a.appendBlank());
    ZEV_ASSERT_OK(a.putText("mitgnr", m.mitgnr));  // field names are case-insensitive
    ZEV_ASSERT_OK(a.putText("Name", m.name));
    ZEV_ASSERT_OK(a.putDecimal("BEITRAG", m.beitrag));
    ZEV_ASSERT_OK(a.putDecimal("ANZAHL", Decimal::fromInt(m.anzahl)));
    ZEV_ASSERT_OK(a.putDate("EINTRITT", m.eintritt));
    ZEV_ASSERT_OK(a.putLogical("AKTIV", m.aktiv));
    ZEV_ASSERT_OK(a.putText("NOTIZ", m.notiz));
    if (m.deleted) ZEV_ASSERT_OK(a.deleteRecord());
    ZEV_ASSERT_OK(a.commit());
  }
  ZEV_ASSERT_OK(env.close(&a));
}

void expectMembers(WorkArea& a) {
  auto want = members();
  ZEV_ASSERT_OK(a.goTop(DeletedMode::Show));
  for (const Member& m : want) {
    ASSERT_FALSE(a.eof());
    SCOPED_TRACE(m.mitgnr);
    EXPECT_EQ(*a.getText("MITGNR"), m.mitgnr);
    EXPECT_EQ(*a.getText("NAME"), m.name);
    EXPECT_EQ(*a.getDecimal("BEITRAG"), m.beitrag);
    EXPECT_EQ(a.getMoney("BEITRAG")->cents(), m.beitrag.rescaled(2).units());
    EXPECT_EQ(a.getDecimal("ANZAHL")->units(), m.anzahl);
    EXPECT_EQ(*a.getDate("EINTRITT"), m.eintritt);
    EXPECT_EQ(*a.getLogical("AKTIV"), m.aktiv);
    EXPECT_EQ(*a.getText("NOTIZ"), m.notiz);
    EXPECT_EQ(a.isDeleted(), m.deleted);
    ZEV_ASSERT_OK(a.skip(1, DeletedMode::Show));
  }
  EXPECT_TRUE(a.eof());
}

// python3-dbf prints each record as [deleted, fields...] in the shapes of the
// fixtures' expected files.
std::vector<std::string> readWithPythonDbf(const test::TempDir& dir, const std::filesystem::path& table) {
  auto script = dir / "read_dbf.py";
  std::ofstream(script) << R"(import datetime, json, sys
import dbf
t = dbf.Table(sys.argv[1], codepage='cp850')
t.open(dbf.READ_ONLY)
for r in t:
    out = [bool(dbf.is_deleted(r))]
    for name in t.field_names:
        info = t.field_info(name)
        v = r[name]
        kind = chr(info.field_type) if isinstance(info.field_type, int) else str(info.field_type)
        if v is None:
            v = '' if kind in 'CMD' else (False if kind == 'L' else 0)
        if isinstance(v, str):
            v = v if kind == 'M' else v.rstrip()
        elif isinstance(v, datetime.date):
            v = v.strftime('%Y%m%d')
        elif kind == 'L':
            v = bool(v)
        elif kind in 'NF':
            v = '%.*f' % (info.decimal, v)
        out.append(v)
    print(json.dumps(out, ensure_ascii=False))
t.close()
)";
  std::string all =
      test::runShell("/usr/bin/python3 " + test::shellQuote(script.string()) + " " + test::shellQuote(table.string()))
          .output;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == '\n') {
      lines.push_back(all.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < all.size()) lines.push_back(all.substr(start));
  return lines;
}

class WrittenTable : public ::testing::TestWithParam<MemoKind> {};

TEST_P(WrittenTable, ReadsBackAfterReopeningAndPythonDbfAgrees) {
  test::TempDir dir;
  auto table = dir / "MITGL.DBF";
  auto fields = FieldListParser::parse(kStructure);
  ASSERT_TRUE(fields) << fields.status().message();
  Environment env;
  CreateOptions create;
  create.memo = GetParam();
  ZEV_ASSERT_OK(env.createTable(table, *fields, create));
  writeMembers(env, table);

  auto reopened = env.open(table);
  ASSERT_TRUE(reopened) << reopened.status().message();
  expectMembers(**reopened);
  EXPECT_EQ((*reopened)->table().header().version, GetParam() == MemoKind::Dbt ? 0x83 : 0xF5);
  EXPECT_EQ((*reopened)->table().header().recCount, 4u);
  ZEV_ASSERT_OK(env.close(*reopened));

  auto lines = readWithPythonDbf(dir, table);
  auto want = members();
  ASSERT_EQ(lines.size(), want.size()) << (lines.empty() ? "" : lines[0]);
  for (size_t i = 0; i < want.size(); ++i) {
    std::vector<JsonToken> row;
    ASSERT_TRUE(test::parseJsonArray(lines[i], row)) << lines[i];
    ASSERT_EQ(row.size(), 8u) << lines[i];
    const Member& m = want[i];
    EXPECT_EQ(row[0].kind == JsonToken::True, m.deleted);
    EXPECT_EQ(row[1].text, m.mitgnr);
    EXPECT_EQ(row[2].text, m.name);
    EXPECT_EQ(row[3].text, m.beitrag.toString());
    EXPECT_EQ(row[4].text, std::to_string(m.anzahl));
    EXPECT_EQ(row[5].text, m.eintritt.isEmpty() ? "" : m.eintritt.toDtos());
    EXPECT_EQ(row[6].kind == JsonToken::True, m.aktiv);
    EXPECT_EQ(row[7].text, m.notiz) << "memo of " << m.mitgnr;
  }
}

INSTANTIATE_TEST_SUITE_P(MemoFormats, WrittenTable, ::testing::Values(MemoKind::Fpt, MemoKind::Dbt),
                         [](const auto& info) { return info.param == MemoKind::Fpt ? "FPT" : "DBT"; });

uint32_t memoBlockOf(WorkArea& a, const char* field) {
  const FieldDef* f = a.field(field);
  auto b = FieldCodec::decodeMemoBlock(FieldCodec::raw(a.recordBytes(), *f), *f);
  return b ? *b : 0;
}

TEST(MemoRewrite, ShorterTextStaysInPlaceLongerTextGetsNewBlocks) {
  test::TempDir dir;
  auto table = dir / "NOTIZEN.DBF";
  Environment env;
  ZEV_ASSERT_OK(env.createTable(table, *FieldListParser::parse("ID N 5, TEXT M")));
  auto a = *env.open(table);
  ZEV_ASSERT_OK(a->appendBlank());
  ZEV_ASSERT_OK(a->putText("TEXT", std::string(500, 'x')));
  ZEV_ASSERT_OK(a->appendBlank());
  ZEV_ASSERT_OK(a->putText("TEXT", "zweiter Satz"));
  ZEV_ASSERT_OK(a->goTo(1));
  ZEV_ASSERT_OK(a->lockCurrent());
  uint32_t first = memoBlockOf(*a, "TEXT");
  ASSERT_GT(first, 0u);

  ZEV_ASSERT_OK(a->putText("TEXT", "kürzer"));
  EXPECT_EQ(memoBlockOf(*a, "TEXT"), first);
  ZEV_ASSERT_OK(a->putText("TEXT", std::string(2000, 'y')));
  uint32_t moved = memoBlockOf(*a, "TEXT");
  EXPECT_GT(moved, first);
  ZEV_ASSERT_OK(a->putText("TEXT", ""));
  EXPECT_EQ(memoBlockOf(*a, "TEXT"), 0u);
  ZEV_ASSERT_OK(a->putText("TEXT", "wieder da"));
  ZEV_ASSERT_OK(a->commit());

  ZEV_ASSERT_OK(a->goTo(2));
  EXPECT_EQ(*a->getText("TEXT"), "zweiter Satz");
  ZEV_ASSERT_OK(a->goTo(1));
  EXPECT_EQ(*a->getText("TEXT"), "wieder da");
}

// A new, empty memo file is byte for byte the one the other engine makes
// for a table without memos yet (LEER.FPT).
TEST(MemoRewrite, ANewMemoFileIsTheOneTheOtherEngineMakes) {
  test::TempDir dir;
  auto table = dir / "LEER.DBF";
  Environment env;
  ZEV_ASSERT_OK(env.createTable(table, *FieldListParser::parse("ID N 5, TEXT M")));
  const std::string made = test::fileText(dir / "LEER.FPT");
  const std::string theirs = test::fileText(test::fixturePath("xbase/LEER.FPT"));
  EXPECT_TRUE(made == theirs) << "made " << made.size() << " bytes, the other engine " << theirs.size();
}

// TEXTE.FPT keeps a free-block list of the other engine; new memos must not
// take blocks from it (that engine could hand them out again).
TEST(MemoRewrite, NeverTakesBlocksFromAnotherEnginesFreeList) {
  test::TempDir dir;
  auto table = dir.copyFixture("xbase/TEXTE.DBF");
  auto memoPath = dir.copyFixture("xbase/TEXTE.FPT");
  dir.copyFixture("xbase/TEXTE.CDX");
  uint32_t nextFree = 0;
  {
    std::ifstream in(memoPath, std::ios::binary);
    unsigned char b[4];
    in.read(reinterpret_cast<char*>(b), 4);
    nextFree = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  }
  Environment env;
  OpenOptions noIndex;
  noIndex.openStructuralIndex = false;  // only the memo file is under test here
  auto a = *env.open(table, noIndex);
  ZEV_ASSERT_OK(a->goTo(5));
  ZEV_ASSERT_OK(a->lockCurrent());
  ZEV_ASSERT_OK(a->putText("TEXT", std::string(300, 'n') + " - neu"));
  EXPECT_GE(memoBlockOf(*a, "TEXT"), nextFree);
  ZEV_ASSERT_OK(a->commit());
  ZEV_ASSERT_OK(a->goTo(4));
  EXPECT_EQ(*a->getText("TEXT"),
            "0: Überschüsse aus Veranstaltungen fließen in die Rückl");  // untouched neighbour
  ZEV_ASSERT_OK(a->goTo(5));
  EXPECT_EQ(*a->getText("TEXT"), std::string(300, 'n') + " - neu");
}

TEST(FieldValues, NumbersThatDoNotFitAreRefusedNotCut) {
  test::TempDir dir;
  Environment env;
  ZEV_ASSERT_OK(env.createTable(dir / "B.DBF", *FieldListParser::parse("BETRAG N 7 2, KURZ C 3")));
  auto a = *env.open(dir / "B.DBF");
  ZEV_ASSERT_OK(a->appendBlank());
  ZEV_EXPECT_OK(a->putDecimal("BETRAG", Decimal(999999, 2)));  // 9999.99
  Status s = a->putDecimal("BETRAG", Decimal(1000000, 2));      // 10000.00 needs 8 places
  EXPECT_EQ(s.code(), StatusCode::InvalidArgument);
  EXPECT_NE(s.message().find("BETRAG"), std::string::npos);
  EXPECT_EQ(*a->getDecimal("BETRAG"), Decimal(999999, 2));
  ZEV_EXPECT_OK(a->putDecimal("BETRAG", Decimal(12345, 3)));  // rounded to the field's decimals
  EXPECT_EQ(a->getDecimal("BETRAG")->toString(), "12.35");
  ZEV_EXPECT_OK(a->putText("KURZ", "Äpfel"));  // text is cut to the width, as dBASE does
  EXPECT_EQ(*a->getText("KURZ"), "Äpf");
  EXPECT_EQ(a->putDate("KURZ", Date()).code(), StatusCode::InvalidArgument);
  EXPECT_EQ(a->putText("GIBTESNICHT", "x").code(), StatusCode::NotFound);
}

}  // namespace
}  // namespace zev::xbase
