// Index keys computed from records: their width and bytes, and the orders
// they give over the members table written by an independent engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

#include "MemberFixture.h"
#include "base/Cp850Collation.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "xbase/expr/KeyExpression.h"

namespace zev::xbase::expr::test {
namespace {

using KeyExpressionTest = MemberFixture;

TEST_F(KeyExpressionTest, TheKeyLengthIsTheResultLengthOnABlankRecord) {
  struct WidthCase {
    const char* key;
    char type;
    int width;
    int dec;
  };
  const WidthCase cases[] = {
      {"MITGNR", 'C', 12, 0},
      {"UPPER(NAME+VORNAME)", 'C', 50, 0},
      {"PLZ+UPPER(ORT)", 'C', 30, 0},
      {"DTOS(GEBDAT)", 'C', 8, 0},
      {"STR(BEITRAG,9,2)", 'C', 9, 0},
      {"MITGNR + DTOS(EINTRITT) + STR(ANZAHL)", 'C', 25, 0},
      {"LEFT(NAME, 10) + SUBSTR(ORT, 3)", 'C', 33, 0},
      {"EINTRITT", 'D', 8, 0},
      {"BEITRAG", 'N', 9, 2},
      {"ANZAHL * 2", 'N', 10, 0},
      {"AKTIV", 'L', 1, 0},
  };
  for (const auto& c : cases) {
    auto k = KeyExpression::compile(c.key, mitglied, options);
    ASSERT_TRUE(k.isOk()) << c.key << ": " << k.status().message();
    EXPECT_EQ(k->type(), c.type) << c.key;
    EXPECT_EQ(k->width(), c.width) << c.key;
    EXPECT_EQ(k->decimals(), c.dec) << c.key;
  }
}

TEST_F(KeyExpressionTest, KeysThatCannotBeStoredAreRefused) {
  EXPECT_EQ(KeyExpression::compile("NOTIZ", mitglied, options).status().message(), "Ungültiger Schlüsseltyp Memo: NOTIZ");
  EXPECT_EQ(KeyExpression::compile("TRIM(NAME)", mitglied, options).status().message(), "Schlüssellänge 0: TRIM(NAME)");
  EXPECT_EQ(KeyExpression::compile("NAMEX", mitglied, options).status().message(), "Unbekanntes Feld: NAMEX bei Position 1");
}

TEST_F(KeyExpressionTest, KeyValuesOfAMember) {
  KeyValue k;
  auto name = KeyExpression::compile("UPPER(NAME+VORNAME)", mitglied, options);
  ASSERT_TRUE(name->keyFor(mitglied, k));
  EXPECT_EQ(k.type, 'C');
  EXPECT_EQ(k.bytes, utf8ToCp850("MÜLLER") + std::string(24, ' ') + "HANS" + std::string(16, ' '));

  // A key whose length varies by record is padded or cut to the key length.
  auto varying = KeyExpression::compile("IIF(AKTIV, TRIM(NAME), VORNAME)", mitglied, options);
  ASSERT_EQ(varying->width(), 20);  // a blank record is not AKTIV
  ASSERT_TRUE(varying->keyFor(mitglied, k));
  EXPECT_EQ(k.bytes, utf8ToCp850("Müller") + std::string(14, ' '));
  auto cut = KeyExpression::compile("IIF(AKTIV, NAME + NAME, VORNAME)", mitglied, options);
  ASSERT_TRUE(cut->keyFor(mitglied, k));
  EXPECT_EQ(k.bytes, utf8ToCp850("Müller") + std::string(14, ' '));

  auto beitrag = KeyExpression::compile("BEITRAG", mitglied, options);
  ASSERT_TRUE(beitrag->keyFor(mitglied, k));
  EXPECT_EQ(k.type, 'N');
  EXPECT_EQ(k.number, 120.5);

  auto eintritt = KeyExpression::compile("EINTRITT", mitglied, options);
  ASSERT_TRUE(eintritt->keyFor(mitglied, k));
  EXPECT_EQ(k.type, 'D');
  EXPECT_EQ(k.date, zev::Date::fromYmd(2019, 4, 1));
  EXPECT_EQ(k.number, zev::Date::fromYmd(2019, 4, 1).julian());
  EXPECT_EQ(k.bytes, "20190401");
  auto endem = KeyExpression::compile("ENDEM", mitglied, options);
  ASSERT_TRUE(endem->keyFor(mitglied, k));
  EXPECT_EQ(k.number, 0);  // the empty date is day 0
  EXPECT_EQ(k.bytes, "        ");

  auto aktiv = KeyExpression::compile("AKTIV", mitglied, options);
  ASSERT_TRUE(aktiv->keyFor(mitglied, k));
  EXPECT_TRUE(k.logical);
  EXPECT_EQ(k.bytes, "T");
}

// The members table as raw records, read straight from the fixture file.
class FixtureMembers {
 public:
  FixtureMembers() {
    std::string b = zev::test::fileText(zev::test::fixturePath("xbase/MEMBERS.DBF"));
    auto u16 = [&](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8); };
    size_t count = u16(4) | u16(6) << 16, headerLen = u16(8), recordLen = u16(10);
    std::vector<FieldDef> fields;
    for (size_t at = 32; at + 32 <= headerLen && b[at] != '\x0d'; at += 32)
      fields.push_back(fd(b.substr(at, 11).c_str(), b[at + 11], static_cast<uint8_t>(b[at + 16]),
                          static_cast<uint8_t>(b[at + 17])));
    area = std::make_unique<MemoryArea>("MEMBERS", fields);
    for (size_t i = 0; i < count; ++i) area->appendRaw(std::string_view(b).substr(headerLen + i * recordLen, recordLen));
  }

  // Record numbers of a tag as the writing engine walks it.
  static std::vector<uint32_t> expectedOrder(const std::string& tag) {
    std::ifstream in(zev::test::fixturePath("xbase/MEMBERS.orders.jsonl"));
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"tag\":\"" + tag + "\"") == std::string::npos) continue;
      std::vector<uint32_t> r;
      size_t at = line.find("\"recnos\":[") + 10;
      while (at < line.size() && line[at] != ']') {
        size_t end = line.find_first_of(",]", at);
        r.push_back(static_cast<uint32_t>(std::stoul(line.substr(at, end - at))));
        at = line[end] == ',' ? end + 1 : end;
      }
      return r;
    }
    return {};
  }

  std::unique_ptr<MemoryArea> area;
};

struct TagCase {
  const char* tag;
  const char* key;
  const char* forCondition;
  bool descending;
  bool unique;
};

TEST(KeyExpressionOrders, KeysOrderTheMembersAsTheWritingEngineDid) {
  FixtureMembers members;
  MemoryArea& t = *members.area;
  ASSERT_EQ(t.recCount(), 20000u);
  const TagCase tags[] = {
      {"IMITGNR", "MITGNR", "", false, false},
      {"IMITGNAM", "UPPER(NAME+VORNAME)", "", false, false},
      {"IPLZ", "PLZ+UPPER(ORT)", "", false, false},
      {"IGEBDAT", "DTOS(GEBDAT)", "", false, false},
      {"IBEITR", "STR(BEITRAG,9,2)", "", false, false},
      {"IEINTRD", "EINTRITT", "", true, false},
      {"IORTU", "UPPER(ORT)", "", false, true},
      {"IAKTIV", "UPPER(NAME)", "AKTIV", false, false},
      {"IANZAHL", "ANZAHL", "", false, false},
      {"IBEITRN", "BEITRAG", "BEITRAG <> 0", false, false},
  };
  for (const auto& tag : tags) {
    CompileOptions o;
    o.sourceIsCp850 = true;
    auto key = KeyExpression::compile(tag.key, t, o);
    ASSERT_TRUE(key.isOk()) << tag.key;
    std::optional<Expression> cond;
    if (*tag.forCondition) cond.emplace(std::move(Expression::compile(tag.forCondition, {.area = &t}).value()));

    struct Entry {
      std::string text;
      double number;
      uint32_t recNo;
    };
    std::vector<Entry> entries;
    KeyValue k;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      t.goTo(r);
      if (cond && !cond->test(t).value()) continue;
      ASSERT_TRUE(key->keyFor(t, k));
      entries.push_back({std::string(k.bytes), k.number, r});
    }
    const bool text = key->type() == 'C';
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
      int c = text ? Cp850Collation::compare(a.text, b.text) : (a.number < b.number ? -1 : a.number > b.number);
      return c != 0 ? c < 0 : a.recNo < b.recNo;
    });
    if (tag.descending) std::reverse(entries.begin(), entries.end());
    std::vector<uint32_t> expected = FixtureMembers::expectedOrder(tag.tag);
    if (tag.unique) {
      // One key per value: compare the sequence of key values.
      std::vector<std::string> keys, want;
      for (const auto& e : entries)
        if (keys.empty() || keys.back() != e.text) keys.push_back(e.text);
      for (uint32_t r : expected) {
        t.goTo(r);
        ASSERT_TRUE(key->keyFor(t, k));
        want.emplace_back(k.bytes);
      }
      EXPECT_EQ(keys, want) << tag.tag;
      continue;
    }
    std::vector<uint32_t> got;
    for (const auto& e : entries) got.push_back(e.recNo);
    EXPECT_EQ(got, expected) << tag.tag;
  }
}

// Common condition shapes take shorter ways through the evaluator; written
// so that they cannot, the same conditions must select the same records.
TEST(KeyExpressionOrders, ShortWaysForCommonShapesAgreeWithTheGeneralWay) {
  FixtureMembers members;
  MemoryArea& t = *members.area;
  const std::pair<const char*, const char*> pairs[] = {
      {"EMPTY(EINTRITT)", "EMPTY(EINTRITT + 0)"},
      {"EMPTY(NAME)", "EMPTY(NAME + '')"},
      {"EMPTY(BEITRAG)", "EMPTY(BEITRAG + 0)"},
      {"EMPTY(AKTIV)", "EMPTY(AKTIV .AND. .T.)"},
      {"EMPTY(NOTIZ)", "EMPTY(NOTIZ + '')"},
      {"'M\x9a' $ UPPER(NAME)", "'M\x9a' $ UPPER(NAME + '')"},
      // The empty text is in no field: only AKTIV selects.
      {"'' $ UPPER(ORT) .OR. AKTIV", "'' $ UPPER(ORT + '') .OR. AKTIV"},
      {"'STRA' $ UPPER(STRASSE)", "'STRA' $ UPPER(STRASSE + '')"},
      {"BEITRAG > 100", "BEITRAG + 0 > 100"},
      {"BEITRAG = 48", "BEITRAG + 0 = 48"},
      {"ANZAHL <= -1", "ANZAHL + 0 <= -1"},
      {"ANZAHL <> 0", "ANZAHL + 0 <> 0"},
  };
  for (const auto& [shortWay, generalWay] : pairs) {
    CompileOptions o;
    o.area = &t;
    o.sourceIsCp850 = true;
    auto a = Expression::compile(shortWay, o);
    auto b = Expression::compile(generalWay, o);
    ASSERT_TRUE(a.isOk() && b.isOk()) << shortWay;
    size_t hits = 0;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      t.goTo(r);
      bool x = a->test(t).value(), y = b->test(t).value();
      ASSERT_EQ(x, y) << shortWay << " on record " << r;
      hits += x;
    }
    EXPECT_GT(hits, 0u) << shortWay;
  }
}

}  // namespace
}  // namespace zev::xbase::expr::test
