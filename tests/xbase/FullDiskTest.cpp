// A disk that fills up while a clerk appends or writes a memo: the call
// reports NoSpace and the table stays readable with its records intact.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::xbase {
namespace {

class FullDisk : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    table_ = dir_ / "JOURNAL.DBF";
    Environment env;
    ZEV_ASSERT_OK(env.createTable(table_, *FieldListParser::parse("NR N 5, TEXT C 20, NOTIZ M")));
    auto a = *env.open(table_);
    for (int i = 1; i <= 5; ++i) {
      ZEV_ASSERT_OK(a->appendBlank());
      ZEV_ASSERT_OK(a->putDecimal("NR", Decimal::fromInt(i)));
      ZEV_ASSERT_OK(a->putText("TEXT", "Buchung " + std::to_string(i)));
      ZEV_ASSERT_OK(a->putText("NOTIZ", "Beleg " + std::to_string(i) + " geprüft"));
    }
    ZEV_ASSERT_OK(env.closeAll());
  }

  OpenOptions mode() const {
    OpenOptions o;
    o.exclusive = GetParam();
    return o;
  }

  // The five records, as written, and nothing else.
  void expectIntact() {
    Environment env;
    auto opened = env.open(table_, mode());
    ASSERT_TRUE(opened) << opened.status().message();
    WorkArea& a = **opened;
    EXPECT_EQ(*a.lastRec(), 5u);
    EXPECT_EQ(a.table().header().recCount, 5u);
    for (int i = 1; i <= 5; ++i) {
      ZEV_ASSERT_OK(a.goTo(i));
      EXPECT_EQ(a.getDecimal("NR")->units(), i);
      EXPECT_EQ(*a.getText("TEXT"), "Buchung " + std::to_string(i));
      EXPECT_EQ(*a.getText("NOTIZ"), "Beleg " + std::to_string(i) + " geprüft");
    }
  }

  test::TempDir dir_;
  std::filesystem::path table_;
};

TEST_P(FullDisk, AppendFailsCleanly) {
  const int64_t recordLength = 1 + 5 + 20 + 10;
  for (int64_t budget : {int64_t(0), recordLength - 1, recordLength, recordLength + 1 + 3}) {
    SCOPED_TRACE("bytes left on disk: " + std::to_string(budget));
    {
      test::TestPlatform platform;
      Environment env(platform);
      auto a = *env.open(table_, mode());
      platform.failWritesAfter(budget);
      Status s = a->appendBlank();
      if (s.isOk()) {
        ZEV_ASSERT_OK(a->putDecimal("NR", Decimal::fromInt(6)));
        s = a->commit();
      }
      EXPECT_EQ(s.code(), StatusCode::NoSpace) << s.message();
      EXPECT_NE(s.message().find("voll"), std::string::npos) << s.message();
      platform.clearFaults();
      if (a->recNo() == 6) ZEV_ASSERT_OK(a->revert());  // the clerk gives up on the new record
    }
    if (HasFatalFailure()) return;
    Environment check;
    auto a = *check.open(table_, mode());
    // Either the append was refused, or the blank record stands (its fields
    // could not be written): never a torn record.
    uint32_t n = *a->lastRec();
    ASSERT_TRUE(n == 5 || n == 6) << n;
    if (n == 6) {
      ZEV_ASSERT_OK(a->goTo(6));
      EXPECT_EQ(*a->getText("TEXT"), "");
      ZEV_ASSERT_OK(check.closeAll());
      // Remove it again for the next round.
      OpenOptions ex;
      ex.exclusive = true;
      auto b = *check.open(table_, ex);
      ZEV_ASSERT_OK(b->goTo(6));
      ZEV_ASSERT_OK(b->deleteRecord());
      ZEV_ASSERT_OK(b->pack());
      ZEV_ASSERT_OK(check.closeAll());
    } else {
      ZEV_ASSERT_OK(check.closeAll());
    }
    expectIntact();
  }
}

TEST_P(FullDisk, MemoWriteFailsAndLeavesTheOldMemo) {
  {
    test::TestPlatform platform;
    Environment env(platform);
    auto a = *env.open(table_, mode());
    ZEV_ASSERT_OK(a->goTo(3));
    ZEV_ASSERT_OK(a->lockCurrent());
    platform.failWritesAfter(10);
    Status s = a->putText("NOTIZ", std::string(5000, 'x'));  // needs new blocks
    EXPECT_EQ(s.code(), StatusCode::NoSpace) << s.message();
    EXPECT_NE(s.message().find("Satz 3"), std::string::npos) << s.message();
    EXPECT_EQ(*a->getText("NOTIZ"), "Beleg 3 geprüft");
    platform.clearFaults();
    ZEV_ASSERT_OK(a->commit());
  }
  expectIntact();
}

TEST_P(FullDisk, RecordWriteFailsAndTheClerkCanRevert) {
  {
    test::TestPlatform platform;
    Environment env(platform);
    auto a = *env.open(table_, mode());
    ZEV_ASSERT_OK(a->goTo(2));
    ZEV_ASSERT_OK(a->lockCurrent());
    ZEV_ASSERT_OK(a->putText("TEXT", "geändert"));
    platform.failWritesAfter(0);
    EXPECT_EQ(a->commit().code(), StatusCode::NoSpace);
    EXPECT_EQ(a->skip().code(), StatusCode::NoSpace);  // the change is still pending
    ZEV_ASSERT_OK(a->revert());
    EXPECT_EQ(*a->getText("TEXT"), "Buchung 2");
    ZEV_ASSERT_OK(a->skip());
    platform.clearFaults();
  }
  expectIntact();
}

INSTANTIATE_TEST_SUITE_P(OpenModes, FullDisk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Exclusive" : "Shared"; });

}  // namespace
}  // namespace zev::xbase
