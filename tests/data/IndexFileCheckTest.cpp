// Single-index files (NTX) are checked before the table object attaches
// them: a file that is no index, one that cannot be opened, a faulty header
// and a key that does not fit the table each get their own words, are
// logged, and end the program when the person was told.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "data/SharedTable.h"
#include "DataTestSupport.h"

namespace zev::data {
namespace {

// The first 1024 bytes of an NTX file with the given key.
void writeNtxHeader(const std::filesystem::path& file, const std::string& key, uint16_t keyLength,
                    uint16_t itemSize, uint16_t signature = 6, uint32_t root = 1024, size_t size = 1024) {
  std::string b(size, '\0');
  auto put16 = [&](size_t off, uint16_t v) {
    if (off + 2 <= b.size()) std::memcpy(&b[off], &v, 2);
  };
  put16(0, signature);
  put16(2, 1);
  if (b.size() >= 8) std::memcpy(&b[4], &root, 4);
  put16(12, itemSize);
  put16(14, keyLength);
  if (b.size() > 22 + key.size()) std::memcpy(&b[22], key.data(), key.size());
  std::ofstream(file, std::ios::binary) << b;
}

class IndexFileCheck : public ::testing::Test {
 protected:
  void SetUp() override { test::createTable(dir_ / "ALTDATEI.DBF", "NAME C 20, PLZ C 5"); }
  bool logged(const std::string& part) {
    for (const auto& e : session_.loggedEntries())
      if (e.find(part) != std::string::npos) return true;
    return false;
  }

  test::TempDir dir_;
  test::TestPlatform platform_;
  test::ScriptedUi ui_;
  DataSession session_{platform_, ui_};
};

TEST_F(IndexFileCheck, EachFaultHasItsOwnWords) {
  writeNtxHeader(dir_ / "GUT.NTX", "NAME", 20, 28);
  writeNtxHeader(dir_ / "KLEIN.NTX", "NAME", 20, 28, 6, 1024, 100);
  writeNtxHeader(dir_ / "KENNUNG.NTX", "NAME", 20, 28, 0);
  writeNtxHeader(dir_ / "LAENGE.NTX", "NAME", 20, 30);
  writeNtxHeader(dir_ / "FREMD.NTX", "STRASSE", 20, 28);
  struct Case {
    const char* file;
    bool ok;
    const char* words;
  };
  const Case cases[] = {
      {"GUT", true, ""},
      {"KLEIN", false, "ist keine dBase Indexdatei!"},
      {"KENNUNG.NTX", false, "ist keine dBase Indexdatei!"},
      {"FEHLT", false, "läßt sich nicht öffnen! Möglicherweise wird sie von einem anderem Programm benutzt"},
      {"LAENGE", false, "1-Die Indexdatei"},
      {"FREMD", false, "FREMD.NTX ist fehlerhaft oder paßt nicht zur Datenbank! "},
  };
  for (const auto& c : cases) {
    auto t = SharedTable::open(session_, false, (dir_ / "ALTDATEI").string());
    ASSERT_TRUE(t->lOK);
    EXPECT_EQ(t->testIndex(c.file), c.ok) << c.file;
    EXPECT_EQ(t->bError, !c.ok) << c.file;
    if (!c.ok) EXPECT_TRUE(logged(c.words)) << c.file;
    t->release();
  }
  EXPECT_TRUE(logged("2-Die Indexdatei "));
  EXPECT_TRUE(logged("Doppelfehler, Programm wurde nicht beendet"));
  EXPECT_FALSE(session_.programEndRequested());
  EXPECT_TRUE(ui_.events().empty()) << "quiet openings show nothing";
}

TEST_F(IndexFileCheck, AFaultyIndexIsShownAndEndsTheProgram) {
  writeNtxHeader(dir_ / "FREMD.NTX", "STRASSE", 20, 28);
  ui_.expectMessage("paßt nicht zur Datenbank!");
  auto t = SharedTable::open(session_, (dir_ / "ALTDATEI").string(), true, true, false, {"FREMD"});
  EXPECT_FALSE(t->lOK);
  EXPECT_EQ(t->area(), nullptr) << "the table is not left open";
  EXPECT_TRUE(session_.programEndRequested());
  EXPECT_TRUE(session_.registry().empty());
}

}  // namespace
}  // namespace zev::data
