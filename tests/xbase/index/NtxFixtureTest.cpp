// KLASSEN's four NTX files, read with nothing but the index, and the header
// check that precedes attaching an NTX file.
#include <fstream>

#include "IndexFixtures.h"
#include "gtest/gtest.h"
#include "support/TempDir.h"
#include "xbase/index/NtxFile.h"
#include "xbase/index/OrderCursor.h"

namespace zev::test {
namespace {

using namespace zev::xbase::idx;

Result<std::unique_ptr<NtxFile>> openFixture(const FixtureOrder& o) {
  NtxOpenOptions opt;
  opt.readOnly = true;
  opt.keyType = keyTypeOf(o.keyType);
  return NtxFile::open(Platform::system(), fixturePath("xbase/" + o.tag + ".NTX"), opt);
}

TEST(NtxFixtures, EveryOrderWalksInTheRecordedOrder) {
  FixtureTable t = loadFixtureTable("KLASSEN");
  ASSERT_EQ(t.orders.size(), 4u);
  for (const FixtureOrder& o : t.orders) {
    SCOPED_TRACE(o.tag);
    auto f = openFixture(o);
    ASSERT_TRUE(f) << f.status().message();
    NtxFile& ntx = **f;
    EXPECT_EQ(ntx.tagName(), o.tag);
    EXPECT_EQ(ntx.keyExpression(), o.keyExpr);
    EXPECT_EQ(ntx.descending(), o.descending);
    EXPECT_EQ(ntx.keyLength(), o.keySize);
    OrderCursor c(ntx);
    expectRecordedWalk(c, o);
    if (::testing::Test::HasFatalFailure()) return;
    for (size_t pos = 1; pos <= o.recnos.size(); ++pos) {
      ASSERT_TRUE(c.goToKeyNo(pos));
      EXPECT_EQ(c.recno(), o.recnos[pos - 1]);
      EXPECT_EQ(*c.keyNo(), pos);
    }
  }
}

TEST(NtxFixtures, SeeksFindWhatTheRecordSays) {
  FixtureTable t = loadFixtureTable("KLASSEN");
  for (const Json& s : t.seeks) {
    const FixtureOrder* o = t.order(s["tag"].text);
    ASSERT_NE(o, nullptr);
    auto f = openFixture(*o);
    ASSERT_TRUE(f) << f.status().message();
    NtxFile& ntx = **f;
    KeyEncoder enc(KeyEncoder::Format::Ntx, ntx.keyType(), ntx.keyLength(), ntx.header().decimals);
    SCOPED_TRACE(s["tag"].text + " seek " + s["key"].text + (s["soft"].boolean ? " soft" : "") +
                 (s["last"].boolean ? " last" : ""));
    OrderCursor c(ntx);
    ASSERT_TRUE(c.seek(seekBytes(s, enc), {s["soft"].boolean, s["last"].boolean}));
    EXPECT_EQ(c.found(), s["found"].boolean);
    EXPECT_EQ(c.eof(), s["eof"].boolean);
    EXPECT_EQ(c.eof() ? t.recCount + 1 : c.recno(), static_cast<uint32_t>(s["recno"].number));
    if (!c.eof()) {
      EXPECT_EQ(keyText(c.key(), enc), expectedKeyText(s["keyval"], enc));
    }
  }
}

TEST(NtxHeaderCheckTest, TellsWhyAFileCannotBeAttached) {
  TempDir dir;
  std::vector<uint8_t> good(2048);
  {
    std::ifstream in(fixturePath("xbase/KLKLASSE.NTX"), std::ios::binary);
    in.read(reinterpret_cast<char*>(good.data()), static_cast<std::streamsize>(good.size()));
  }
  NtxHeaderCheck ok = NtxFile::checkHeader(good.data(), good.size());
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.keyExpression, "KLASSE");

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    NtxHeaderCheck::Outcome outcome;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"too small", [](auto& b) { b.resize(200); }, NtxHeaderCheck::Outcome::TooSmall, "Datei zu klein"},
      {"no signature", [](auto& b) { b[0] = b[1] = 0; }, NtxHeaderCheck::Outcome::BadSignature, "Kennzeichnungstyp falsch"},
      {"version 0", [](auto& b) { b[2] = b[3] = 0; }, NtxHeaderCheck::Outcome::BadVersion, "Versionsnummer falsch"},
      {"root in the header", [](auto& b) { b[4] = 0x10; b[5] = 0; }, NtxHeaderCheck::Outcome::BadRootOffset,
       "Offset der ersten Indexseite nicht möglich"},
      {"item size", [](auto& b) { b[12] = 3; }, NtxHeaderCheck::Outcome::BadKeySize, "Schlüssellänge nicht möglich"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    auto path = dir / "X.NTX";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    NtxHeaderCheck r = NtxFile::checkFile(Platform::system(), path);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.reason, c.reason);
    // Opening refuses the same files with an error, never a crash.
    NtxOpenOptions opt;
    EXPECT_FALSE(NtxFile::open(Platform::system(), path, opt));
  }
  EXPECT_EQ(NtxFile::checkFile(Platform::system(), dir / "FEHLT.NTX").outcome, NtxHeaderCheck::Outcome::CannotOpen);
}

}  // namespace
}  // namespace zev::test
