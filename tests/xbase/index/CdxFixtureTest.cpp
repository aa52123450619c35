// The fixture tables' CDX files, read with nothing but the index: every tag
// walks in the order the writing engine recorded, and every recorded seek
// lands where it landed there.

#include "IndexFixtures.h"
#include "gtest/gtest.h"
#include "support/TempDir.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/OrderCursor.h"

namespace zev::test {
namespace {

using namespace zev::xbase::idx;

class CdxFixtures : public ::testing::TestWithParam<std::string> {};

TEST_P(CdxFixtures, EveryTagWalksInTheRecordedOrder) {
  FixtureTable t = loadFixtureTable(GetParam());
  auto f = CdxFile::open(Platform::system(), fixturePath("xbase/" + t.name + ".CDX"), fixtureCdxOptions(t));
  ASSERT_TRUE(f) << f.status().message();
  const auto& tags = (*f)->tags();
  ASSERT_EQ(tags.size(), t.orders.size());
  for (size_t i = 0; i < tags.size(); ++i) {
    const FixtureOrder& o = t.orders[i];
    SCOPED_TRACE(o.tag);
    CdxTag& tag = *tags[i];
    EXPECT_EQ(tag.name(), o.tag) << "order number " << i + 1;
    EXPECT_EQ((*f)->orderNumber(o.tag), i + 1);
    EXPECT_EQ(tag.keyExpression(), o.keyExpr);
    EXPECT_EQ(tag.forExpression(), o.forExpr);
    EXPECT_EQ(tag.unique(), o.unique);
    EXPECT_EQ(tag.descending(), o.descending);
    EXPECT_EQ(tag.keyLength(), o.keySize);

    OrderCursor c(tag);
    expectRecordedWalk(c, o);
    if (::testing::Test::HasFatalFailure()) return;

    // Key positions agree with the walk, and positioning by number too.
    for (size_t pos : {size_t{1}, o.recnos.size() / 3, o.recnos.size() / 2, o.recnos.size()}) {
      if (pos == 0 || pos > o.recnos.size()) continue;
      ASSERT_TRUE(c.goToKeyNo(pos));
      ASSERT_FALSE(c.eof());
      EXPECT_EQ(c.recno(), o.recnos[pos - 1]) << "key no " << pos;
      auto no = c.keyNo();
      ASSERT_TRUE(no);
      EXPECT_EQ(*no, pos);
    }
  }
}

TEST_P(CdxFixtures, SeeksFindWhatTheRecordSays) {
  FixtureTable t = loadFixtureTable(GetParam());
  auto f = CdxFile::open(Platform::system(), fixturePath("xbase/" + t.name + ".CDX"), fixtureCdxOptions(t));
  ASSERT_TRUE(f) << f.status().message();
  for (const Json& s : t.seeks) {
    CdxTag* tag = (*f)->tag(s["tag"].text);
    ASSERT_NE(tag, nullptr) << s["tag"].text;
    KeyEncoder enc(KeyEncoder::Format::Cdx, tag->keyType(), tag->keyLength());
    std::string key = seekBytes(s, enc);
    SCOPED_TRACE(s["tag"].text + " seek " + (s["key"].text.empty() ? s["key"].text : s["key"].text) +
                 (s["soft"].boolean ? " soft" : "") + (s["last"].boolean ? " last" : ""));
    OrderCursor c(*tag);
    ASSERT_TRUE(c.seek(key, {s["soft"].boolean, s["last"].boolean}));
    EXPECT_EQ(c.found(), s["found"].boolean);
    EXPECT_EQ(c.eof(), s["eof"].boolean);
    uint32_t recno = c.eof() ? t.recCount + 1 : c.recno();
    EXPECT_EQ(recno, static_cast<uint32_t>(s["recno"].number));
    if (!c.eof()) {
      EXPECT_EQ(keyText(c.key(), enc), expectedKeyText(s["keyval"], enc));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, CdxFixtures, ::testing::Values("MEMBERS", "LEER", "TEXTE"));

}  // namespace
}  // namespace zev::test
