// Writing CDX files: a new file is laid out as the other engine lays it out,
// tags rebuilt from the fixtures' own keys walk in the recorded order, and
// every file written passes the verification.
#include <algorithm>
#include <map>
#include <random>

#include "IndexFixtures.h"
#include "gtest/gtest.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/index/BuildMemory.h"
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

// The members' tags and the classes' NTX files built from the same keys
// twice: with every key in memory, and with a limit so small that the keys
// go through several sorted runs in a temporary file. The files are the
// same byte for byte, and the temporary file goes with the keys.
TEST(CdxWrite, KeysSortedThroughATemporaryFileGiveTheSameFile) {
  TempDir dir;
  FixtureTable t = loadFixtureTable("MEMBERS");
  auto src = CdxFile::open(Platform::system(), fixturePath("xbase/MEMBERS.CDX"), fixtureCdxOptions(t));
  ASSERT_TRUE(src);
  // A name order by the German collation, an amount, a descending date and
  // a unique town order, whose keys come a second time from later records.
  std::vector<FixtureOrder> orders;
  for (const FixtureOrder& o : t.orders)
    if (o.tag == "IMITGNAM" || o.tag == "IBEITR" || o.tag == "IEINTRD" || o.tag == "IORTU") orders.push_back(o);
  ASSERT_EQ(orders.size(), 4u);
  std::mt19937 rng(11);
  std::map<std::string, std::vector<IndexEntry>> keysOf;
  for (const FixtureOrder& o : orders) {
    auto& keys = keysOf[o.tag] = entriesOf(*(*src)->tag(o.tag));
    if (o.unique)
      for (size_t i = 0, n = keys.size(); i < n; ++i) keys.push_back({keys[i].key, keys[i].recno + 100000});
    std::shuffle(keys.begin(), keys.end(), rng);
  }
  size_t runs = 0;
  for (bool spill : {false, true}) {
    auto f = CdxFile::create(Platform::system(), dir / (spill ? "SPILL.CDX" : "MEMORY.CDX"),
                             fixtureCdxOptions(t, false, false));
    ASSERT_TRUE(f);
    for (const FixtureOrder& o : orders) {
      SCOPED_TRACE(o.tag);
      auto tag = (*f)->addTag(specOf(o));
      ASSERT_TRUE(tag);
      std::filesystem::path sortFile;
      {
        KeyBatch batch(o.keySize, o.keyType == 'C' ? ' ' : 0);
        if (spill) batch.spillTo(Platform::system(), dir.path(), 64 << 10, (*tag)->ordering());
        for (const auto& e : keysOf[o.tag]) batch.add(e.key, e.recno);
        ASSERT_TRUE(batch.status()) << batch.status().message();
        ASSERT_TRUE((*tag)->build(batch, {}));
        runs = std::max(runs, batch.runCount());
        sortFile = batch.spillFile();
        if (spill && keysOf[o.tag].size() > 2000) {
          EXPECT_TRUE(std::filesystem::exists(sortFile));
        }
      }
      if (!sortFile.empty()) {
        EXPECT_FALSE(std::filesystem::exists(sortFile));
      }
    }
  }
  EXPECT_GT(runs, 5u);
  EXPECT_EQ(fileText(dir / "SPILL.CDX"), fileText(dir / "MEMORY.CDX"));
  auto again = CdxFile::open(Platform::system(), dir / "SPILL.CDX", fixtureCdxOptions(t));
  ASSERT_TRUE(again);
  auto v = IndexVerifier::verify(**again);
  ASSERT_TRUE(v) << v.status().message();
  for (const FixtureOrder& o : orders) {
    OrderCursor c(*(*again)->tag(o.tag));
    EXPECT_EQ(walkOrder(c), o.recnos) << o.tag;
  }

  FixtureTable k = loadFixtureTable("KLASSEN");
  for (const FixtureOrder& o : k.orders) {
    SCOPED_TRACE(o.tag);
    NtxOpenOptions read;
    read.readOnly = true;
    auto fixture = NtxFile::open(Platform::system(), fixturePath("xbase/" + o.tag + ".NTX"), read);
    ASSERT_TRUE(fixture);
    std::vector<IndexEntry> keys = entriesOf(**fixture);
    std::reverse(keys.begin(), keys.end());
    for (bool spill : {false, true}) {
      const TagSpec tag = specOf(o);
      NtxOpenOptions w;
      w.shared = false;
      w.keyType = tag.keyType;
      auto f = NtxFile::create(Platform::system(), dir / (o.tag + (spill ? "S.NTX" : "M.NTX")), tag, w);
      ASSERT_TRUE(f);
      KeyBatch batch(o.keySize);
      if (spill) batch.spillTo(Platform::system(), dir.path(), 1, (*f)->ordering());
      for (const auto& e : keys) batch.add(e.key, e.recno);
      for (const auto& e : keys) batch.add(e.key, e.recno + 1000);  // a second record of every key
      ASSERT_TRUE((*f)->build(batch, {}));
    }
    EXPECT_EQ(fileText(dir / (o.tag + "S.NTX")), fileText(dir / (o.tag + "M.NTX")));
  }
}

// A disk that fills up, or a work folder that cannot take the file, while
// the keys are sorted: the build reports it and leaves no temporary file.
TEST(CdxWrite, SortingThroughAFullDiskFailsCleanly) {
  for (int fault : {0, 1, 2}) {
    SCOPED_TRACE(fault);
    TempDir dir;
    TestPlatform platform;
    {
      KeyBatch batch(10);
      batch.spillTo(platform, dir.path(), 2048, KeyOrdering(true, Collation::German850, false));
      if (fault == 0) platform.failWritesAfter(1500);
      if (fault == 1) platform.failOpenIf([](const std::filesystem::path& p) { return p.extension() == ".SRT"; });
      for (uint32_t r = 1; r <= 3000; ++r) batch.add("Müller " + std::to_string(r * 7919 % 3001), r);
      if (fault == 2) {
        // The runs were written; the disk fills only while the tag is.
        ASSERT_TRUE(batch.status()) << batch.status().message();
        auto f = CdxFile::create(platform, dir / "ADRESSEN.CDX", {});
        ASSERT_TRUE(f);
        auto tag = (*f)->addTag({"INAME", "NAME", "", KeyType::Character, 10, 0, false, false});
        ASSERT_TRUE(tag);
        // Pages go to the file while the tag is built: the failed build
        // cuts them off again.
        const auto size = std::filesystem::file_size(dir / "ADRESSEN.CDX");
        BuildMemory::setLimit(64 << 10);
        platform.failWritesAfter(5000);
        Status s = (*tag)->build(batch, {});
        BuildMemory::setLimit(BuildMemory::kDefaultLimit);
        EXPECT_EQ(s.code(), StatusCode::NoSpace) << s.message();
        EXPECT_EQ(std::filesystem::file_size(dir / "ADRESSEN.CDX"), size);
        platform.clearFaults();
        f->reset();
      } else {
        EXPECT_FALSE(batch.status());
        EXPECT_NE(batch.status().message().find("Sortieren"), std::string::npos) << batch.status().message();
        if (fault == 0) {
          EXPECT_EQ(batch.status().code(), StatusCode::NoSpace);
        }
      }
      platform.clearFaults();
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(e.path().extension(), ".SRT") << e.path();
  }
}

}  // namespace
}  // namespace zev::test
