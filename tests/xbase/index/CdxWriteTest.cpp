// Writing CDX files: a new file is laid out as the other engine lays it out,
// tags rebuilt from the fixtures' own keys walk in the recorded order, and
// every file written passes the verification.
#include <algorithm>
#include <random>

#include "IndexFixtures.h"
#include "gtest/gtest.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/IndexVerifier.h"
#include "xbase/index/NtxFile.h"
#include "xbase/index/OrderCursor.h"

namespace zev::test {
namespace {

using namespace zev::xbase::idx;

TagSpec specOf(const FixtureOrder& o) {
  TagSpec s;
  s.name = o.tag;
  s.keyExpression = o.keyExpr;
  s.forExpression = o.forExpr;
  s.keyType = keyTypeOf(o.keyType);
  s.keyLength = o.keySize;
  s.unique = o.unique;
  s.descending = o.descending;
  return s;
}

std::vector<IndexEntry> entriesOf(KeyTree& tree) {
  std::vector<IndexEntry> out;
  auto it = tree.iterator();
  EXPECT_TRUE(it->first());
  while (it->valid()) {
    out.push_back({it->key(), it->recno()});
    EXPECT_TRUE(it->next());
  }
  return out;
}

TEST(CdxWrite, NewFileWithTheEmptyTableTagsMatchesTheOtherEngineByteForByte) {
  TempDir dir;
  FixtureTable t = loadFixtureTable("LEER");
  CdxOpenOptions opt = fixtureCdxOptions(t, false, false);
  auto f = CdxFile::create(Platform::system(), dir / "LEER.CDX", opt);
  ASSERT_TRUE(f) << f.status().message();
  for (const FixtureOrder& o : t.orders) ASSERT_TRUE((*f)->addTag(specOf(o))) << o.tag;
  f->reset();
  EXPECT_EQ(fileText(dir / "LEER.CDX"), fileText(fixturePath("xbase/LEER.CDX")));
}

TEST(CdxWrite, FixtureFilesPassTheVerification) {
  for (std::string name : {"MEMBERS", "LEER", "TEXTE"}) {
    SCOPED_TRACE(name);
    FixtureTable t = loadFixtureTable(name);
    auto f = CdxFile::open(Platform::system(), fixturePath("xbase/" + name + ".CDX"), fixtureCdxOptions(t));
    ASSERT_TRUE(f);
    auto r = IndexVerifier::verify(**f);
    ASSERT_TRUE(r) << r.status().message();
    ASSERT_EQ(r->trees.size(), t.orders.size() + 1);
    for (size_t i = 0; i < t.orders.size(); ++i) EXPECT_EQ(r->trees[i + 1].keys, t.orders[i].keyCount);
  }
  FixtureTable k = loadFixtureTable("KLASSEN");
  for (const FixtureOrder& o : k.orders) {
    NtxOpenOptions opt;
    opt.readOnly = true;
    auto f = NtxFile::open(Platform::system(), fixturePath("xbase/" + o.tag + ".NTX"), opt);
    ASSERT_TRUE(f);
    auto r = IndexVerifier::verify(**f);
    ASSERT_TRUE(r) << r.status().message();
    EXPECT_EQ(r->trees[0].keys, o.keyCount);
  }
}

// The members' ten tags rebuilt from the keys in the fixture's own leaves,
// once in bulk and once key by key, give the recorded orders again.
TEST(CdxWrite, MemberTagsRebuiltFromTheirOwnKeysKeepTheirOrder) {
  TempDir dir;
  FixtureTable t = loadFixtureTable("MEMBERS");
  auto src = CdxFile::open(Platform::system(), fixturePath("xbase/MEMBERS.CDX"), fixtureCdxOptions(t));
  ASSERT_TRUE(src);
  auto bulk = CdxFile::create(Platform::system(), dir / "BULK.CDX", fixtureCdxOptions(t, false, false));
  auto single = CdxFile::create(Platform::system(), dir / "SINGLE.CDX", fixtureCdxOptions(t, false, false));
  ASSERT_TRUE(bulk && single);
  std::mt19937 rng(7);
  for (const FixtureOrder& o : t.orders) {
    SCOPED_TRACE(o.tag);
    std::vector<IndexEntry> keys = entriesOf(*(*src)->tag(o.tag));
    std::shuffle(keys.begin(), keys.end(), rng);
    auto b = (*bulk)->addTag(specOf(o));
    ASSERT_TRUE(b);
    KeyBatch batch(o.keySize, o.keyType == 'C' ? ' ' : 0);
    for (const auto& e : keys) batch.add(e.key, e.recno);
    uint64_t lastProgress = 0;
    BuildOptions bo;
    bo.progress = [&](uint64_t done, uint64_t total) {
      EXPECT_GE(done, lastProgress);
      EXPECT_LE(done, total);
      lastProgress = done;
    };
    ASSERT_TRUE((*b)->build(batch, bo));
    EXPECT_EQ(lastProgress, keys.size());
    if (o.keyCount <= 2500 || o.tag == "IMITGNR" || o.tag == "IEINTRD") {
      auto s = (*single)->addTag(specOf(o));
      ASSERT_TRUE(s);
      size_t n = std::min<size_t>(keys.size(), 2500);
      if (o.tag == "IMITGNR" || o.tag == "IEINTRD") n = keys.size();
      for (size_t i = 0; i < n; ++i) ASSERT_TRUE((*s)->insert(keys[i].key, keys[i].recno));
    }
  }
  bulk->reset();
  single->reset();
  // A fresh reader sees the same orders.
  auto again = CdxFile::open(Platform::system(), dir / "BULK.CDX", fixtureCdxOptions(t));
  ASSERT_TRUE(again);
  ASSERT_TRUE(IndexVerifier::verify(**again)) << IndexVerifier::verify(**again).status().message();
  for (const FixtureOrder& o : t.orders) {
    OrderCursor c(*(*again)->tag(o.tag));
    EXPECT_EQ(walkOrder(c), o.recnos) << o.tag;
  }
  auto one = CdxFile::open(Platform::system(), dir / "SINGLE.CDX", fixtureCdxOptions(t));
  ASSERT_TRUE(one);
  auto vr = IndexVerifier::verify(**one);
  ASSERT_TRUE(vr) << vr.status().message();
  for (const std::string tag : {"IMITGNR", "IEINTRD"}) {
    OrderCursor c(*(*one)->tag(tag));
    EXPECT_EQ(walkOrder(c), t.order(tag)->recnos) << tag;
  }
}

// Dropping a tag frees its pages for the next tag; the other tags keep
// their keys and move up in the order numbers. Deleting the file removes it.
TEST(CdxWrite, DeletedTagsGiveTheirPagesToNewOnes) {
  TempDir dir;
  CdxOpenOptions opt;
  auto f = CdxFile::create(Platform::system(), dir / "ADRESSEN.CDX", opt);
  ASSERT_TRUE(f);
  KeyBatch batch(10);
  for (uint32_t r = 1; r <= 3000; ++r) batch.add("K" + std::to_string(r * 7919 % 3001), r);
  for (const char* name : {"IEINS", "IZWEI", "IDREI"}) {
    auto t = (*f)->addTag({name, "NAME", "", KeyType::Character, 10, 0, false, false});
    ASSERT_TRUE(t);
    ASSERT_TRUE((*t)->build(batch, {}));
  }
  std::vector<uint32_t> before;
  {
    OrderCursor c(*(*f)->tag("IDREI"));
    before = walkOrder(c);
  }
  auto size = std::filesystem::file_size(dir / "ADRESSEN.CDX");
  ASSERT_TRUE((*f)->deleteTag("izwei"));
  EXPECT_EQ((*f)->tag("IZWEI"), nullptr);
  EXPECT_EQ((*f)->orderNumber("IDREI"), 2u);
  auto v = IndexVerifier::verify(**f);
  ASSERT_TRUE(v) << v.status().message();
  EXPECT_GT(v->freePages, 20u);
  EXPECT_EQ(v->unusedPages, 0u);
  EXPECT_FALSE((*f)->deleteTag("IZWEI"));
  EXPECT_FALSE((*f)->addTag({"IDREI", "X", "", KeyType::Character, 10, 0, false, false}));

  auto t = (*f)->addTag({"IVIER", "NAME", "", KeyType::Character, 10, 0, false, false});
  ASSERT_TRUE(t);
  ASSERT_TRUE((*t)->build(batch, {}));
  EXPECT_LE(std::filesystem::file_size(dir / "ADRESSEN.CDX"), size + 1024);  // only the new header grew the file
  ASSERT_TRUE(IndexVerifier::verify(**f));
  f->reset();
  auto again = CdxFile::open(Platform::system(), dir / "ADRESSEN.CDX", opt);
  ASSERT_TRUE(again);
  ASSERT_EQ((*again)->tags().size(), 3u);
  EXPECT_EQ((*again)->tags()[2]->name(), "IVIER");
  OrderCursor c(*(*again)->tag("IDREI"));
  EXPECT_EQ(walkOrder(c), before);
  again->reset();
  ASSERT_TRUE(CdxFile::remove(Platform::system(), dir / "ADRESSEN.CDX"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ADRESSEN.CDX"));
}

}  // namespace
}  // namespace zev::test
