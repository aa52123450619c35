// Two processes writing the same index files at once, each under the index
// lock: the test runs itself a second time as the other writer. Afterwards
// the files hold exactly what both wrote and pass the verification.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "TreeModel.h"
#include "gtest/gtest.h"
#include "support/TempDir.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/IndexVerifier.h"
#include "xbase/index/KeyEncoder.h"
#include "xbase/index/NtxFile.h"

namespace zev::test {
namespace {

using namespace zev::xbase::idx;

constexpr int kOps = 500;

CdxOpenOptions cdxOptions() {
  CdxOpenOptions o;
  o.keyTypeOf = [](const std::string& tag, const CdxTag::Header&) {
    return tag == "TNUM" ? KeyType::Numeric : KeyType::Character;
  };
  return o;
}

// Inserts and deletes keys of its own records (odd or even numbers) and
// writes what must be left to `out`: one "tree recno key" line per key.
// `foreignChanges` counts the times the files were found changed by the other writer.
void writeRandomly(const std::filesystem::path& dir, bool odd, uint32_t seed, const std::filesystem::path& out,
                   uint64_t* foreignChanges = nullptr) {
  auto cdx = CdxFile::open(Platform::system(), dir / "TEIL.CDX", cdxOptions());
  ASSERT_TRUE(cdx) << cdx.status().message();
  auto ntx = NtxFile::open(Platform::system(), dir / "TEIL.NTX", NtxOpenOptions{});
  ASSERT_TRUE(ntx) << ntx.status().message();
  CdxTag* name = (*cdx)->tag("TNAME");
  CdxTag* num = (*cdx)->tag("TNUM");
  ASSERT_TRUE(name && num);
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::map<uint32_t, std::pair<std::string, double>> mine;
  uint32_t next = odd ? 1 : 2;
  for (int i = 0; i < kOps; ++i) {
    if (mine.empty() || pick(10) < 7) {
      std::string key = "K" + std::to_string(pick(300));
      double value = pick(2000) - 1000;
      uint32_t r = next;
      next += 2;
      WriteTxn txn((*cdx)->file());
      ASSERT_TRUE(txn.status()) << txn.status().message();
      ASSERT_TRUE(name->insert(key, r));
      ASSERT_TRUE(num->insert(KeyEncoder::cdxDouble(value), r));
      ASSERT_TRUE(txn.commit());
      ASSERT_TRUE((*ntx)->insert(key, r));
      mine[r] = {key, value};
    } else {
      auto it = mine.begin();
      std::advance(it, pick(static_cast<int>(mine.size())));
      WriteTxn txn((*cdx)->file());
      ASSERT_TRUE(txn.status());
      ASSERT_TRUE(*name->remove(it->second.first, it->first));
      ASSERT_TRUE(*num->remove(KeyEncoder::cdxDouble(it->second.second), it->first));
      ASSERT_TRUE(txn.commit());
      ASSERT_TRUE(*(*ntx)->remove(it->second.first, it->first));
      mine.erase(it);
    }
  }
  if (foreignChanges) *foreignChanges = (*cdx)->file().generation() + (*ntx)->file().generation();
  std::ofstream o(out);
  for (const auto& [r, kv] : mine) o << r << ' ' << kv.first << ' ' << kv.second << '\n';
}

TEST(IndexProcesses, ChildWriter) {
  const char* dir = std::getenv("ZEV_INDEX_CHILD_DIR");
  if (!dir) GTEST_SKIP() << "runs only as the second process of TwoWritersAtOnce";
  std::filesystem::path d(dir);
  std::ofstream(d / "ready") << "1";
  writeRandomly(d, false, 99, d / "child.txt");
}

TEST(IndexProcesses, TwoWritersAtOnce) {
  TempDir dir;
  {
    auto cdx = CdxFile::create(Platform::system(), dir / "TEIL.CDX", cdxOptions());
    ASSERT_TRUE(cdx);
    ASSERT_TRUE((*cdx)->addTag({"TNAME", "NAME", "", KeyType::Character, 20, 0, false, false}));
    ASSERT_TRUE((*cdx)->addTag({"TNUM", "WERT", "", KeyType::Numeric, 8, 0, false, true}));
    ASSERT_TRUE(NtxFile::create(Platform::system(), dir / "TEIL.NTX",
                                {"TEIL", "NAME", "", KeyType::Character, 20, 0, false, false}, NtxOpenOptions{}));
  }
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  ProcessOptions po;
  po.args = {"--gtest_filter=IndexProcesses.ChildWriter"};
  po.environment = {{"ZEV_INDEX_CHILD_DIR", dir.path().string()}};
  auto pid = Platform::system().startProcess(self, po);
  ASSERT_TRUE(pid) << pid.status().message();
  for (int i = 0; i < 2000 && !std::filesystem::exists(dir / "ready"); ++i) usleep(5000);
  uint64_t noticed = 0;
  writeRandomly(dir.path(), true, 17, dir / "parent.txt", &noticed);
  auto rc = Platform::system().waitProcess(*pid);
  ASSERT_TRUE(rc);
  ASSERT_EQ(*rc, 0) << "the second writer failed";

  auto cdx = CdxFile::open(Platform::system(), dir / "TEIL.CDX", cdxOptions());
  auto ntx = NtxFile::open(Platform::system(), dir / "TEIL.NTX", NtxOpenOptions{});
  ASSERT_TRUE(cdx && ntx);
  auto v = IndexVerifier::verify(**cdx);
  ASSERT_TRUE(v) << v.status().message();
  auto w = IndexVerifier::verify(**ntx);
  ASSERT_TRUE(w) << w.status().message();
  CdxTag* name = (*cdx)->tag("TNAME");
  CdxTag* num = (*cdx)->tag("TNUM");
  TreeModel names(name->ordering(), 20, false, ' '), nums(num->ordering(), 8, false, 0),
      ntxNames((*ntx)->ordering(), 20, false, ' ');
  size_t lines = 0;
  for (const char* file : {"parent.txt", "child.txt"}) {
    std::ifstream in(dir / file);
    uint32_t r;
    std::string key;
    double value;
    while (in >> r >> key >> value) {
      names.insert(key, r);
      nums.insert(KeyEncoder::cdxDouble(value), r);
      ntxNames.insert(key, r);
      ++lines;
    }
  }
  EXPECT_GT(lines, 200u);
  EXPECT_GT(noticed, 2u) << "the writers did not overlap";
  names.expectMatches(*name, "TNAME");
  nums.expectMatches(*num, "TNUM");
  ntxNames.expectMatches(**ntx, "NTX");
}

}  // namespace
}  // namespace zev::test
