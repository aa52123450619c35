// Damaged index files give an error that names the file, never a crash or
// an endless loop; a full disk or a cancelled build leaves the file as it
// was.
#include <atomic>
#include <fstream>

#include "IndexFixtures.h"
#include "gtest/gtest.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/IndexVerifier.h"
#include "xbase/index/NtxFile.h"
#include "xbase/index/OrderCursor.h"

namespace zev::test {
namespace {

using namespace zev::xbase::idx;

void patch(const std::filesystem::path& p, uint32_t off, std::vector<uint8_t> bytes) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(off);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::vector<uint8_t> le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// Runs everything a reader does on every tag; returns the first error.
Status exerciseCdx(const std::filesystem::path& p, const FixtureTable& t) {
  auto f = CdxFile::open(Platform::system(), p, fixtureCdxOptions(t, false, false));
  if (!f) return f.status();
  auto before = IndexVerifier::verify(**f);
  if (!before) return before.status();
  for (CdxTag* tag : (*f)->tags()) {
    OrderCursor c(*tag);
    ZEV_RETURN_IF_ERROR(c.goTop());
    for (int i = 0; i < 30000 && !c.eof(); ++i) ZEV_RETURN_IF_ERROR(c.skip(1));
    ZEV_RETURN_IF_ERROR(c.goBottom());
    for (int i = 0; i < 30000 && !c.eof() && !c.bof(); ++i) ZEV_RETURN_IF_ERROR(c.skip(-1));
    ZEV_RETURN_IF_ERROR(c.seek("M", {true, false}));
    auto n = c.keyCount();
    if (!n) return n.status();
    auto ins = tag->insert(std::string(tag->keyLength(), 'Q'), 77);
    if (!ins) return ins.status();
  }
  auto v = IndexVerifier::verify(**f);
  return v.status();
}

struct CdxDamage {
  const char* what;
  std::function<void(const std::filesystem::path&, CdxFile&)> apply;
};

TEST(IndexDamage, DamagedCdxPagesGiveAnErrorNamingTheFile) {
  FixtureTable t = loadFixtureTable("MEMBERS");
  // Offsets of the pages to damage, taken from the intact file.
  auto intact = CdxFile::open(Platform::system(), fixturePath("xbase/MEMBERS.CDX"), fixtureCdxOptions(t));
  ASSERT_TRUE(intact);
  CdxTag* tag = (*intact)->tag("IMITGNR");
  ASSERT_TRUE(tag->refresh());
  uint32_t root = tag->root();
  auto rootNode = tag->node(root);
  ASSERT_TRUE(rootNode);
  ASSERT_FALSE((*rootNode)->leaf);
  uint32_t child = (*rootNode)->children[1];
  auto childNode = tag->node(child);
  ASSERT_TRUE(childNode);
  ASSERT_FALSE((*childNode)->leaf);
  uint32_t leaf = (*childNode)->children[2];
  uint32_t header = tag->headerOffset();
  uint16_t kl = tag->keyLength();

  std::vector<CdxDamage> damages = {
      {"leaf key count far too high", [&](auto& p, auto&) { patch(p, leaf + 2, {0xF0, 0x00}); }},
      {"leaf key count one too high", [&](auto& p, auto&) { patch(p, leaf + 2, {uint8_t((*childNode)->size() + 70), 0}); }},
      {"interior key count too high", [&](auto& p, auto&) { patch(p, root + 2, {0x30, 0x00}); }},
      {"child outside the file", [&](auto& p, auto&) { patch(p, root + 12 + kl + 4, be32(0x7FFFFE00)); }},
      {"child not on a page boundary", [&](auto& p, auto&) { patch(p, root + 12 + kl + 4, be32(child + 7)); }},
      {"child pointing back to the root", [&](auto& p, auto&) { patch(p, child + 12 + kl + 4, be32(root)); }},
      {"leaf chain running in a circle", [&](auto& p, auto&) { patch(p, leaf + 8, le32(leaf)); }},
      {"leaf chain back to the first leaf", [&](auto& p, auto&) { patch(p, leaf + 8, le32((*childNode)->children[0])); }},
      {"duplicate and trailing counts beyond the key", [&](auto& p, auto&) { patch(p, leaf + 24, {0xFF, 0xFF, 0xFF}); }},
      {"impossible bit widths", [&](auto& p, auto&) { patch(p, leaf + 20, {40, 9, 9, 3}); }},
      {"unknown page kind", [&](auto& p, auto&) { patch(p, leaf, {9, 0}); }},
      {"root outside the file", [&](auto& p, auto&) { patch(p, header, le32(0x7FFF0000)); }},
      {"key length of zero", [&](auto& p, auto&) { patch(p, header + 12, {0, 0}); }},
      {"tag header outside the file", [&](auto& p, auto&) { patch(p, 0x400 + 24, {0xFF, 0xFF, 0x3F}); }},
      {"free list outside the file", [&](auto& p, auto&) { patch(p, 4, le32(0x7FFFFE00)); }},
      {"free list in a circle", [&](auto& p, auto&) {
         auto head = (*intact)->file().freeHead();
         patch(p, head, le32(head));
       }},
      {"file cut short", [&](auto& p, auto&) { std::filesystem::resize_file(p, 300000); }},
  };
  for (const CdxDamage& d : damages) {
    SCOPED_TRACE(d.what);
    TempDir dir;
    auto p = dir.copyFixture("xbase/MEMBERS.CDX");
    d.apply(p, **intact);
    Status s = exerciseCdx(p, t);
    ASSERT_FALSE(s) << "the damage went unnoticed";
    EXPECT_TRUE(s.code() == StatusCode::Corrupt) << s.message();
    EXPECT_NE(s.message().find("MEMBERS.CDX"), std::string::npos) << s.message();
  }
}

TEST(IndexDamage, DamagedNtxPagesGiveAnErrorNamingTheFile) {
  struct Case {
    const char* what;
    uint32_t off;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"key count too high", 1024, {0xFF, 0x00}},
      {"item offset outside the page", 1024 + 2, {0xFF, 0x03}},
      {"child pointing to itself", 1024 + 0xAC, {0x00, 0x04, 0, 0}},
      {"child outside the file", 1024 + 0xAC, {0x00, 0x00, 0x10, 0}},
      {"root outside the file", 4, {0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto p = dir.copyFixture("xbase/KLKLASSE.NTX");
    patch(p, c.off, c.bytes);
    Status s = [&]() -> Status {
      auto f = NtxFile::open(Platform::system(), p, NtxOpenOptions{});
      if (!f) return f.status();
      OrderCursor cur(**f);
      ZEV_RETURN_IF_ERROR(cur.goTop());
      for (int i = 0; i < 1000 && !cur.eof(); ++i) ZEV_RETURN_IF_ERROR(cur.skip(1));
      auto n = cur.keyCount();
      if (!n) return n.status();
      auto ins = (*f)->insert("Q1", 99);
      if (!ins) return ins.status();
      return IndexVerifier::verify(**f).status();
    }();
    ASSERT_FALSE(s) << "the damage went unnoticed";
    EXPECT_EQ(s.code(), StatusCode::Corrupt) << s.message();
    EXPECT_NE(s.message().find("KLKLASSE.NTX"), std::string::npos) << s.message();
  }
}

// A full disk in the middle of a rebuild, and a build the clerk cancels:
// the file keeps its old keys and stays valid.
TEST(IndexDamage, FullDiskAndCancelLeaveTheOldIndex) {
  TempDir dir;
  FixtureTable t = loadFixtureTable("MEMBERS");
  auto p = dir.copyFixture("xbase/MEMBERS.CDX");
  TestPlatform platform;
  auto f = CdxFile::open(platform, p, fixtureCdxOptions(t, true, false));
  ASSERT_TRUE(f);
  CdxTag* tag = (*f)->tag("IMITGNR");
  KeyBatch batch(12);
  for (uint32_t r = 1; r <= 30000; ++r) batch.add("N" + std::to_string(100000 + r), r);

  platform.failWritesAfter(100000);
  Status s = tag->build(batch, {});
  EXPECT_EQ(s.code(), StatusCode::NoSpace) << s.message();
  platform.clearFaults();
  OrderCursor c(*tag);
  EXPECT_EQ(walkOrder(c), t.order("IMITGNR")->recnos);
  auto v = IndexVerifier::verify(**f);
  EXPECT_TRUE(v) << v.status().message();
  auto ins = tag->insert("A-99999", 3);  // an insert that needs a new page would fail the same way
  EXPECT_TRUE(ins);
  EXPECT_TRUE(tag->remove("A-99999", 3));

  std::atomic<bool> cancel{false};
  BuildOptions bo;
  bo.cancel = &cancel;
  bo.progress = [&](uint64_t done, uint64_t) {
    if (done >= 8192) cancel = true;
  };
  s = tag->build(batch, bo);
  EXPECT_EQ(s.code(), StatusCode::Cancelled);
  EXPECT_EQ(walkOrder(c), t.order("IMITGNR")->recnos);
  EXPECT_TRUE(IndexVerifier::verify(**f));
}

TEST(IndexDamage, CdxWithLargerPagesIsRefusedNotMisread) {
  TempDir dir;
  auto p = dir.copyFixture("xbase/TEXTE.CDX");
  patch(p, 18, {0x00, 0x04});  // 1024-byte pages
  FixtureTable t = loadFixtureTable("TEXTE");
  auto f = CdxFile::open(Platform::system(), p, fixtureCdxOptions(t));
  ASSERT_FALSE(f);
  EXPECT_EQ(f.status().code(), StatusCode::Unsupported);
  EXPECT_NE(f.status().message().find("TEXTE.CDX"), std::string::npos);
}

}  // namespace
}  // namespace zev::test
