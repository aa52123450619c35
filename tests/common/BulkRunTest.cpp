// The walk of a bulk run over a table with a lock per record: what it
// counts, when it tells its progress, the stop button, a record that another
// workstation holds, and a step that cannot change its record.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/BulkRun.h"
#include "common/SharedTablesFixture.h"

namespace zev::common {
namespace {

class BulkRunTest : public test::SharedTablesTest {
 protected:
  // Members 1000001 .. 10000nn; every third one of class "B", the rest "A".
  void addMembers(int n) {
    xbase::WorkArea& m = table("MITGLIED");
    for (int i = 1; i <= n; ++i) {
      ZEV_ASSERT_OK(m.appendBlank());
      ZEV_ASSERT_OK(m.putText("MITGNR", std::to_string(1000000 + i)));
      ZEV_ASSERT_OK(m.putText("BEITART", i % 3 == 0 ? "B" : "A"));
      ZEV_ASSERT_OK(m.unlockAll());
    }
    ZEV_ASSERT_OK(m.commit());
  }

  static Result<bool> classA(const xbase::WorkArea& a) { return a.getText("BEITART").valueOr("") == "A"; }

  // Marks the record in EXTRA1.
  static Result<RecordOutcome> mark(xbase::WorkArea& a) {
    ZEV_RETURN_IF_ERROR(a.putText("EXTRA1", "X"));
    return RecordOutcome::Done;
  }

  std::vector<std::string> marked() {
    std::vector<std::string> out;
    xbase::WorkArea& m = table("MITGLIED");
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip(1))
      if (m.getText("EXTRA1").valueOr("") == "X") out.push_back(*m.getText("MITGNR"));
    return out;
  }
};

TEST_F(BulkRunTest, CountsAndProgressEveryNRecords) {
  addMembers(45);
  std::vector<uint64_t> told;
  BulkRun run({.progressEvery = 20});
  run.onProgress([&](uint64_t visited, uint64_t total) {
    EXPECT_EQ(total, 45u);
    told.push_back(visited);
  });
  EXPECT_FALSE(BulkRun::anyRunning());
  BulkRunReport r = run.run(table("MITGLIED"), classA, [](xbase::WorkArea& a) -> Result<RecordOutcome> {
    EXPECT_TRUE(BulkRun::anyRunning());
    EXPECT_TRUE(a.isLocked(a.recNo()));
    return mark(a);
  });
  EXPECT_FALSE(BulkRun::anyRunning());
  EXPECT_TRUE(r.complete());
  EXPECT_EQ(r.visited, 45u);
  EXPECT_EQ(r.done, 30u);
  EXPECT_EQ(r.skipped, 15u);
  EXPECT_EQ(told, (std::vector<uint64_t>{20, 40, 45}));
  EXPECT_EQ(marked().size(), 30u);
  EXPECT_TRUE(table("MITGLIED").lockedRecords().empty());
}

TEST_F(BulkRunTest, TheStopButtonEndsAfterTheCurrentRecord) {
  addMembers(10);
  int asked = 0;
  BulkRun run;
  run.stopWhen([&] { return ++asked > 3; });
  BulkRunReport r = run.run(table("MITGLIED"), {}, mark);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.done, 3u);
  EXPECT_EQ(marked(), (std::vector<std::string>{"1000001", "1000002", "1000003"}));
}

TEST_F(BulkRunTest, ARecordLockedElsewhereIsSkippedOrEndsTheRun) {
  addMembers(6);
  // A second workstation holds member 1000004.
  xbase::Environment other;
  auto area = other.open(dir / "MITGLIED.DBF");
  ZEV_ASSERT_OK(area);
  ZEV_ASSERT_OK((*area)->lockRecord(4));

  auto markOnce = [](xbase::WorkArea& a) -> Result<RecordOutcome> {
    if (a.getText("EXTRA1").valueOr("") == "X") return RecordOutcome::Skipped;
    return mark(a);
  };
  // Stop: the run ends at the locked record.
  BulkRunReport stopped = BulkRun({.onLocked = LockedRule::Stop, .keyField = "MITGNR"}).run(table("MITGLIED"), {}, markOnce);
  EXPECT_EQ(stopped.locked, std::vector<std::string>{"1000004"});
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.done, 3u);
  // Skip: the run passes it over and goes on.
  BulkRunReport skipped = BulkRun({.onLocked = LockedRule::Skip, .keyField = "MITGNR"}).run(table("MITGLIED"), {}, markOnce);
  EXPECT_EQ(skipped.locked, std::vector<std::string>{"1000004"});
  EXPECT_FALSE(skipped.stopped);
  EXPECT_EQ(skipped.done, 2u);
  EXPECT_EQ(skipped.skipped, 3u);
  ZEV_ASSERT_OK((*area)->unlockAll());
  ZEV_ASSERT_OK((*area)->lockRecord(5));

  // The person may decide per record, too.
  std::vector<std::string> asked;
  BulkRun run({.keyField = "MITGNR"});
  run.onLocked([&](const std::string& key) {
    asked.push_back(key);
    return LockedRule::Skip;
  });
  BulkRunReport r = run.run(table("MITGLIED"), {}, markOnce);
  EXPECT_EQ(asked, std::vector<std::string>{"1000005"});
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(marked().size(), 6u) << "1000005 was marked before; 1000004 now";
}

TEST_F(BulkRunTest, AFailedStepTakesItsChangeBackAndTheRunGoesOn) {
  addMembers(4);
  BulkRun run;
  BulkRunReport r = run.run(table("MITGLIED"), {}, [](xbase::WorkArea& a) -> Result<RecordOutcome> {
    ZEV_RETURN_IF_ERROR(a.putText("EXTRA1", "X"));
    return a.recNo() == 2 ? RecordOutcome::Failed : RecordOutcome::Done;
  });
  EXPECT_TRUE(r.complete());
  EXPECT_EQ(r.done, 3u);
  EXPECT_EQ(r.failed, 1u);
  EXPECT_EQ(marked(), (std::vector<std::string>{"1000001", "1000003", "1000004"}));
  // A table error ends the run and is reported; what was done stays done.
  BulkRunReport broken = run.run(table("MITGLIED"), {}, [](xbase::WorkArea& a) -> Result<RecordOutcome> {
    if (a.recNo() == 3) return Status::ioError("Schreibfehler");
    ZEV_RETURN_IF_ERROR(a.putText("EXTRA1", "Y"));
    return RecordOutcome::Done;
  });
  EXPECT_EQ(broken.error.message(), "Schreibfehler");
  EXPECT_EQ(broken.done, 2u);
  EXPECT_FALSE(broken.complete());
  EXPECT_TRUE(table("MITGLIED").lockedRecords().empty());
}

}  // namespace
}  // namespace zev::common
