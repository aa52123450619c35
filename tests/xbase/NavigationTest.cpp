// Moving through a table as dialogs and runs do: top, bottom, skip with and
// without deleted records, GoTo, the Bof/Eof flags; and the calls attached
// indexes get around every change.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "RecordingIndex.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::xbase {
namespace {

class Navigation : public ::testing::Test {
 protected:
  // Records 1..8; 1, 4, 5 and 8 are deleted.
  void SetUp() override {
    ZEV_ASSERT_OK(env_.createTable(dir_ / "KASSE.DBF", *FieldListParser::parse("NR N 3, NAME C 10")));
    auto a = *env_.open(dir_ / "KASSE.DBF");
    for (int i = 1; i <= 8; ++i) {
      ZEV_ASSERT_OK(a->appendBlank());
      ZEV_ASSERT_OK(a->putDecimal("NR", Decimal::fromInt(i)));
      if (i == 1 || i == 4 || i == 5 || i == 8) ZEV_ASSERT_OK(a->deleteRecord());
    }
    ZEV_ASSERT_OK(a->unlockAll());
    area_ = a;
  }

  std::vector<uint32_t> walk(DeletedMode mode) {
    std::vector<uint32_t> seen;
    EXPECT_TRUE(area_->goTop(mode).isOk());
    while (!area_->eof()) {
      seen.push_back(area_->recNo());
      EXPECT_TRUE(area_->skip(1, mode).isOk());
    }
    return seen;
  }
  std::vector<uint32_t> walkBack(DeletedMode mode) {
    std::vector<uint32_t> seen;
    EXPECT_TRUE(area_->goBottom(mode).isOk());
    while (!area_->bof() && !area_->eof()) {
      seen.push_back(area_->recNo());
      EXPECT_TRUE(area_->skip(-1, mode).isOk());
    }
    return seen;
  }

  test::TempDir dir_;
  Environment env_;
  WorkArea* area_ = nullptr;
};

TEST_F(Navigation, DeletedRecordsAreHiddenUnlessShown) {
  EXPECT_EQ(walk(DeletedMode::AreaSetting), (std::vector<uint32_t>{2, 3, 6, 7}));
  EXPECT_EQ(walkBack(DeletedMode::AreaSetting), (std::vector<uint32_t>{7, 6, 3, 2}));
  EXPECT_EQ(walk(DeletedMode::Show), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(walkBack(DeletedMode::Show), (std::vector<uint32_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  area_->setHideDeleted(false);
  EXPECT_EQ(walk(DeletedMode::AreaSetting).size(), 8u);
  EXPECT_EQ(walk(DeletedMode::Hide).size(), 4u);
}

TEST_F(Navigation, BofAndEofAtTheEnds) {
  ZEV_ASSERT_OK(area_->goTop());
  EXPECT_EQ(area_->recNo(), 2u);
  ZEV_ASSERT_OK(area_->skip(-1));
  EXPECT_TRUE(area_->bof());
  EXPECT_EQ(area_->recNo(), 2u);  // stays on the first visible record
  ZEV_ASSERT_OK(area_->skip(3));
  EXPECT_EQ(area_->recNo(), 7u);
  ZEV_ASSERT_OK(area_->skip(1));
  EXPECT_TRUE(area_->eof());
  EXPECT_EQ(area_->recNo(), 9u);
  EXPECT_EQ(*area_->getText("NAME"), "");  // a blank record at the end
  ZEV_ASSERT_OK(area_->skip(-1));
  EXPECT_EQ(area_->recNo(), 7u);
  ZEV_ASSERT_OK(area_->skip(-2));
  EXPECT_EQ(area_->recNo(), 3u);
  ZEV_ASSERT_OK(area_->skip(-5));
  EXPECT_TRUE(area_->bof());
  EXPECT_EQ(area_->recNo(), 2u);
}

TEST_F(Navigation, GoToReachesEveryRecordAndBeyondIsEof) {
  ZEV_ASSERT_OK(area_->goTo(5));
  EXPECT_EQ(area_->recNo(), 5u);
  EXPECT_TRUE(area_->isDeleted());
  EXPECT_FALSE(area_->eof());
  ZEV_ASSERT_OK(area_->goTo(42));
  EXPECT_TRUE(area_->eof());
  EXPECT_EQ(area_->recNo(), 9u);
  EXPECT_EQ(area_->lockCurrent().code(), StatusCode::InvalidArgument);
  EXPECT_EQ(area_->putText("NAME", "x").code(), StatusCode::InvalidArgument);
}

TEST_F(Navigation, AllDeletedOrEmptyIsBofAndEof) {
  ZEV_ASSERT_OK(area_->lockFile());
  for (uint32_t r : {2u, 3u, 6u, 7u}) {
    ZEV_ASSERT_OK(area_->goTo(r));
    ZEV_ASSERT_OK(area_->deleteRecord());
  }
  ZEV_ASSERT_OK(area_->unlockAll());
  ZEV_ASSERT_OK(area_->goTop());
  EXPECT_TRUE(area_->eof());
  EXPECT_TRUE(area_->bof());
  ZEV_ASSERT_OK(area_->goBottom());
  EXPECT_TRUE(area_->eof());
  ZEV_ASSERT_OK(area_->goTop(DeletedMode::Show));
  EXPECT_EQ(area_->recNo(), 1u);
  EXPECT_EQ(area_->recall().code(), StatusCode::InvalidArgument);  // not locked: refused
  ZEV_ASSERT_OK(area_->goTop());
  EXPECT_TRUE(area_->eof());
}

TEST_F(Navigation, RecordsAppendedElsewhereAreReachedBySkipping) {
  Environment other;
  auto b = *other.open(dir_ / "KASSE.DBF");
  ZEV_ASSERT_OK(area_->goBottom());
  EXPECT_EQ(area_->recNo(), 7u);
  ZEV_ASSERT_OK(b->appendBlank());
  ZEV_ASSERT_OK(b->putDecimal("NR", Decimal::fromInt(9)));
  ZEV_ASSERT_OK(b->unlockAll());
  ZEV_ASSERT_OK(area_->skip());
  EXPECT_EQ(area_->recNo(), 9u);
  EXPECT_FALSE(area_->eof());
  EXPECT_EQ(area_->getDecimal("NR")->units(), 9);
  EXPECT_EQ(area_->recCount(), 9u);
}

// The maintenance calls an index file gets: before the first change with
// the old record, after the write with the new one; appended records only
// once their values are written.
TEST_F(Navigation, AttachedIndexesHearOfEveryChange) {
  auto log = std::make_shared<test::IndexCallLog>();
  ZEV_ASSERT_OK(area_->attachIndex(std::make_unique<test::RecordingIndex>(log, "NR")));

  ZEV_ASSERT_OK(area_->goTo(2));
  ZEV_ASSERT_OK(area_->lockCurrent());
  EXPECT_TRUE(log->calls.empty());
  ZEV_ASSERT_OK(area_->putDecimal("NR", Decimal::fromInt(20)));
  ZEV_ASSERT_OK(area_->putText("NAME", "zweimal"));
  EXPECT_EQ(log->calls, (std::vector<std::string>{"beforeChange 2 2"}));
  ZEV_ASSERT_OK(area_->skip());  // moving writes the record
  EXPECT_EQ(log->calls, (std::vector<std::string>{"beforeChange 2 2", "afterWrite 2 20"}));

  log->calls.clear();
  ZEV_ASSERT_OK(area_->appendBlank());
  ZEV_ASSERT_OK(area_->putDecimal("NR", Decimal::fromInt(99)));
  EXPECT_TRUE(log->calls.empty());
  ZEV_ASSERT_OK(area_->commit());
  EXPECT_EQ(log->calls, (std::vector<std::string>{"afterAppend 9 99"}));

  log->calls.clear();
  ZEV_ASSERT_OK(area_->putText("NAME", "später"));  // still locked: a change as any other
  ZEV_ASSERT_OK(area_->deleteRecord());
  ZEV_ASSERT_OK(area_->unlockAll());
  EXPECT_EQ(log->calls, (std::vector<std::string>{"beforeChange 9 99", "afterWrite 9 99"}));

  log->calls.clear();
  ZEV_ASSERT_OK(area_->goTo(3));
  ZEV_ASSERT_OK(area_->lockCurrent());
  EXPECT_EQ(area_->putDecimal("NR", Decimal(123456, 0)).code(), StatusCode::InvalidArgument);
  EXPECT_TRUE(log->calls.empty());  // a refused value announces nothing
}

// A table with a structural CDX but no index support at hand opens for
// reading; writing is refused, so that the tags cannot fall behind.
TEST(UnmaintainedIndex, WritingIsRefusedWhileTheTagsCannotBeKept) {
  test::TempDir dir;
  auto table = dir.copyFixture("xbase/TEXTE.DBF");
  dir.copyFixture("xbase/TEXTE.FPT");
  dir.copyFixture("xbase/TEXTE.CDX");
  Environment env;
  ASSERT_FALSE(env.hasIndexOpener());
  auto a = env.open(table);
  ASSERT_TRUE(a) << a.status().message();
  EXPECT_EQ((*a)->unmaintainedIndex().filename(), "TEXTE.CDX");
  ZEV_ASSERT_OK((*a)->lockCurrent());
  Status s = (*a)->putText("TITEL", "neu");
  EXPECT_EQ(s.code(), StatusCode::Unsupported);
  EXPECT_NE(s.message().find("TEXTE.CDX"), std::string::npos);
  EXPECT_EQ((*a)->appendBlank().code(), StatusCode::Unsupported);
  EXPECT_EQ(*(*a)->lastRec(), 31u);
}

}  // namespace
}  // namespace zev::xbase
