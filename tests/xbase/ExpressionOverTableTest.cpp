// Conditions evaluated over the members table written by an independent
// engine select exactly the records that plain C++ tests over the expected
// decoded values (MEMBERS.records.jsonl) select.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "EngineTestUtil.h"
#include "JsonLine.h"
#include "ToolRun.h"
#include "base/CodePage.h"
#include "base/Cp850Collation.h"
#include "base/Decimal.h"
#include "base/StringUtil.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/expr/Expression.h"

namespace zev::xbase {
namespace {

// One member as the writing engine listed it; texts in CP850, padded to
// their field widths as the record holds them.
struct Member {
  uint32_t recNo = 0;
  bool deleted = false;
  std::string mitgnr, name, vorname, strasse, plz, ort, klasse, notiz;
  Date gebdat, eintritt;
  int64_t beitragCents = 0;
  bool aktiv = false;
  int64_t anzahl = 0;
};

std::vector<Member> decodedMembers() {
  std::ifstream in(test::fixturePath("xbase/MEMBERS.records.jsonl"), std::ios::binary);
  std::string line;
  std::getline(in, line);  // column names
  std::vector<Member> out;
  auto text = [](const test::JsonToken& t, size_t width) { return padRight(utf8ToCp850(t.text), width); };
  while (std::getline(in, line)) {
    std::vector<test::JsonToken> r;
    if (!test::parseJsonArray(line, r) || r.size() != 15) break;
    Member m;
    m.recNo = static_cast<uint32_t>(std::stoul(r[0].text));
    m.deleted = r[1].kind == test::JsonToken::True;
    m.mitgnr = text(r[2], 12);
    m.name = text(r[3], 30);
    m.vorname = text(r[4], 20);
    m.strasse = text(r[5], 30);
    m.plz = text(r[6], 5);
    m.ort = text(r[7], 25);
    m.gebdat = Date::fromDtos(r[8].text);
    m.eintritt = Date::fromDtos(r[9].text);
    m.beitragCents = Decimal::parse(r[10].text)->rescaled(2).units();
    m.klasse = text(r[11], 2);
    m.aktiv = r[12].kind == test::JsonToken::True;
    m.anzahl = std::stoll(r[13].text);
    m.notiz = utf8ToCp850(r[14].text);
    out.push_back(std::move(m));
  }
  return out;
}

std::string cp(const char* utf8) { return utf8ToCp850(utf8); }
std::string upper(const std::string& s) { return Cp850Collation::toUpper(s); }
bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }
// dBASE "=" with exact mode off: the left side on the length of the right.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
int64_t halfAwayDiv(int64_t a, int64_t b) { return (a >= 0 ? a + b / 2 : a - b / 2) / b; }

struct ConditionCase {
  const char* condition;
  std::function<bool(const Member&)> expected;
};

TEST(ExpressionOverTable, ConditionsSelectTheSameMembersAsDirectTests) {
  const std::vector<Member> members = decodedMembers();
  ASSERT_EQ(members.size(), 20000u);

  const ConditionCase cases[] = {
      {R"(EMPTY(EINTRITT) .OR. (BEITRAG > 100 .AND. "MÜ" $ UPPER(NAME)))",
       [](const Member& m) { return m.eintritt.isEmpty() || (m.beitragCents > 10000 && contains(upper(m.name), cp("MÜ"))); }},
      {R"(AKTIV .AND. KLASSE = "A")", [](const Member& m) { return m.aktiv && startsWith(m.klasse, "A"); }},
      {R"(GEBDAT < CTOD("01.01.1950") .AND. .NOT. EMPTY(GEBDAT))",
       [](const Member& m) { return !m.gebdat.isEmpty() && m.gebdat < Date::fromYmd(1950, 1, 1); }},
      {"YEAR(EINTRITT) = 2008 .AND. MONTH(EINTRITT) >= 6",
       [](const Member& m) { return m.eintritt.year() == 2008 && m.eintritt.month() >= 6; }},
      {R"("Lastschrift" $ NOTIZ)", [](const Member& m) { return contains(m.notiz, "Lastschrift"); }},
      // An empty search text is contained in no field: only AKTIV selects.
      {R"("" $ UPPER(NAME) .OR. "" $ NOTIZ .OR. AKTIV)", [](const Member& m) { return m.aktiv; }},
      {"EMPTY(NOTIZ) .AND. !AKTIV", [](const Member& m) { return m.notiz.empty() && !m.aktiv; }},
      {R"(LEFT(PLZ, 1) = "6" .AND. ANZAHL > 10)", [](const Member& m) { return m.plz[0] == '6' && m.anzahl > 10; }},
      {R"(UPPER(ORT) = "HEIDELBERG")", [](const Member& m) { return startsWith(upper(m.ort), "HEIDELBERG"); }},
      {"BEITRAG = 0 .OR. ANZAHL < 0", [](const Member& m) { return m.beitragCents == 0 || m.anzahl < 0; }},
      {"DELETED() .AND. BEITRAG > 300", [](const Member& m) { return m.deleted && m.beitragCents > 30000; }},
      {"EINTRITT - GEBDAT > 365 * 60",  // empty dates count as day 0, as in dBASE
       [](const Member& m) { return m.eintritt.julian() - m.gebdat.julian() > 365 * 60; }},
      {R"("ß" $ STRASSE .OR. "Ö" $ NAME)",
       [](const Member& m) { return contains(m.strasse, cp("ß")) || contains(m.name, cp("Ö")); }},
      {R"(SUBSTR(MITGNR, 4, 2) = "00" .AND. AKTIV)",
       [](const Member& m) { return m.mitgnr.compare(3, 2, "00") == 0 && m.aktiv; }},
      {R"(NAME >= "M" .AND. NAME < "N")",
       [](const Member& m) {
         std::string first = m.name.substr(0, 1);
         return Cp850Collation::compare(first, "M") >= 0 && Cp850Collation::compare(first, "N") < 0;
       }},
      {R"(TRIM(VORNAME) == "Helga" .AND. DTOS(EINTRITT) >= "2000")",
       [](const Member& m) { return m.vorname == padRight("Helga", 20) && m.eintritt.year() >= 2000; }},
      {"BEITRAG * 12 >= 1000 .AND. ROUND(BEITRAG / 3, 2) * 3 <> BEITRAG",
       [](const Member& m) {
         return m.beitragCents * 12 >= 100000 && halfAwayDiv(m.beitragCents, 3) * 3 != m.beitragCents;
       }},
  };

  Environment env;
  OpenOptions ro;
  ro.readOnly = true;
  auto opened = env.open(test::fixturePath("xbase/MEMBERS.DBF"), ro);
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;
  expr::CompileOptions options;
  options.resolver = &env;

  for (const auto& c : cases) {
    auto e = expr::Expression::compile(c.condition, options);
    ASSERT_TRUE(e.isOk()) << c.condition << ": " << e.status().message();
    std::set<uint32_t> got, want;
    for (Status s = a.goTop(DeletedMode::Show); !a.eof(); s = a.skip(1, DeletedMode::Show)) {
      ZEV_ASSERT_OK(s);
      auto keep = e->test(a);
      ASSERT_TRUE(keep.isOk()) << c.condition << ": " << keep.status().message();
      if (*keep) got.insert(a.recNo());
    }
    for (const auto& m : members)
      if (c.expected(m)) want.insert(m.recNo);
    EXPECT_FALSE(want.empty()) << c.condition;
    EXPECT_LT(want.size(), members.size()) << c.condition;
    EXPECT_EQ(got, want) << c.condition;
  }
}

// The administrator lists members by a condition with computed columns.
TEST(ExpressionOverTable, ZevdbDumpPrintsTheSelectedMembersWithComputedColumns) {
  const std::string table = test::fixturePath("xbase/MEMBERS.DBF").string();
  auto r = test::runZevdb({"dump", table, "--json", "--where", R"(UPPER(ORT) = "HEIDELBERG" .AND. BEITRAG > 390)",
                           "--columns", R"(MITGNR, TRIM(NAME) + ", " + VORNAME, STR(BEITRAG * 12, 8, 2), EINTRITT, "Büro" $ NOTIZ)"});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(r.out.substr(at, nl - at));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"j(["_recno","_deleted","MITGNR","TRIM(NAME) + \", \" + VORNAME","STR(BEITRAG * 12, 8, 2)","EINTRITT","\"Büro\" $ NOTIZ"])j");

  size_t expected = 0;
  for (const auto& m : decodedMembers())
    if (!m.deleted && startsWith(upper(m.ort), "HEIDELBERG") && m.beitragCents > 39000) ++expected;
  EXPECT_EQ(lines.size() - 1, expected);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<test::JsonToken> row;
    ASSERT_TRUE(test::parseJsonArray(lines[i], row)) << lines[i];
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[1].kind, test::JsonToken::False);
    EXPECT_NE(row[3].text.find(", "), std::string::npos);
    EXPECT_EQ(row[4].text.size(), 8u);
    EXPECT_TRUE(row[6].kind == test::JsonToken::True || row[6].kind == test::JsonToken::False);
  }

  auto bad = test::runZevdb({"dump", table, "--where", "ENDEMX = CTOD('')"}, true);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, "zevdb: Fehlerhafte Bedingung (--where): Unbekanntes Feld: ENDEMX bei Position 1\n");
}

}  // namespace
}  // namespace zev::xbase
