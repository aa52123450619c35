// A bulk run writes the keys of a few hundred records at a time: the fixture
// table with its ten tags, opened shared by two workstations. After each
// batch the other workstation finds the new records through every order,
// and a rewrite of fields outside the keys changes no tag. A batch that is
// dropped leaves its records without keys, which the check of the indexes
// names and a rebuild mends.
#include <gtest/gtest.h>

#include "support/StatusAssert.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/IndexBatch.h"
#include "xbase/IndexCommands.h"
#include "xbase/OrderVerifier.h"
#include "xbase/StandardIndexes.h"

namespace zev::xbase {
namespace {

class IndexBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"MEMBERS.DBF", "MEMBERS.FPT", "MEMBERS.CDX"}) dir.copyFixture(std::string("xbase/") + f);
    for (Environment* e : {&writerEnv, &readerEnv}) {
      StandardIndexes::install(*e);
      e->setHardCommit(false);
    }
    auto w = writerEnv.open(dir.path() / "MEMBERS.DBF");
    ASSERT_TRUE(w) << w.status().message();
    writer = *w;
    auto r = readerEnv.open(dir.path() / "MEMBERS.DBF");
    ASSERT_TRUE(r) << r.status().message();
    reader = *r;
  }

  // Appends `n` members numbered from `first`, ending a batch every 500.
  void appendMembers(int first, int n, bool keepLastBatch = true) {
    ZEV_ASSERT_OK(IndexBatch::begin(*writer));
    for (int i = 0; i < n; ++i) {
      ZEV_ASSERT_OK(writer->appendBlank());
      ZEV_ASSERT_OK(writer->putText("MITGNR", "B" + std::to_string(first + i)));
      ZEV_ASSERT_OK(writer->putText("NAME", "Stapel " + std::to_string(first + i)));
      ZEV_ASSERT_OK(writer->flush());
      if ((i + 1) % 500 == 0 && i + 1 < n) {
        ZEV_ASSERT_OK(IndexBatch::end(*writer));
        ZEV_ASSERT_OK(IndexBatch::begin(*writer));
      }
    }
    ZEV_ASSERT_OK(IndexBatch::end(*writer, keepLastBatch));
    ZEV_ASSERT_OK(writer->commit());
    ZEV_ASSERT_OK(writer->unlockAll());
  }

  bool readerFinds(const std::string& nr) {
    EXPECT_TRUE(reader->setOrder("IMITGNR").isOk());
    auto found = reader->seek(SeekKey::ofText(nr));
    return found.isOk() && *found;
  }

  test::TempDir dir;
  Environment writerEnv, readerEnv;
  WorkArea* writer = nullptr;
  WorkArea* reader = nullptr;
};

TEST_F(IndexBatchTest, TheOtherWorkstationFindsEveryBatchedRecordThroughEveryOrder) {
  appendMembers(1, 1200);
  for (const char* nr : {"B1", "B500", "B501", "B1200"}) EXPECT_TRUE(readerFinds(nr)) << nr;
  auto count = reader->keyCount();
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, 21200u);

  // Rewriting a field outside every key, batched or not, leaves the tags.
  ZEV_ASSERT_OK(IndexBatch::begin(*writer));
  for (uint32_t rec = 20001; rec <= 20100; ++rec) {
    ZEV_ASSERT_OK(writer->goTo(rec));
    ZEV_ASSERT_OK(writer->lockCurrent(true));
    ZEV_ASSERT_OK(writer->putText("VORNAME", "Geändert"));
    ZEV_ASSERT_OK(writer->flush());
  }
  ZEV_ASSERT_OK(IndexBatch::end(*writer));
  ZEV_ASSERT_OK(writer->unlockAll());
  auto check = OrderVerifier::verify(*reader);
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->ok()) << check->problemCount() << " Befunde";
}

TEST_F(IndexBatchTest, ADroppedBatchIsNamedByTheCheckAndMendedByARebuild) {
  appendMembers(1, 700, /*keepLastBatch=*/false);
  EXPECT_TRUE(readerFinds("B500"));
  EXPECT_FALSE(readerFinds("B501"));
  auto check = OrderVerifier::verify(*reader);
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->ok());

  ZEV_ASSERT_OK(readerEnv.closeAll());
  ZEV_ASSERT_OK(writerEnv.closeAll());
  Environment env;
  StandardIndexes::install(env);
  OpenOptions own;
  own.exclusive = true;
  auto a = env.open(dir.path() / "MEMBERS.DBF", own);
  ASSERT_TRUE(a) << a.status().message();
  ZEV_ASSERT_OK(IndexCommands::reindex(**a));
  auto mended = OrderVerifier::verify(**a);
  ASSERT_TRUE(mended);
  EXPECT_TRUE(mended->ok());
}

}  // namespace
}  // namespace zev::xbase
