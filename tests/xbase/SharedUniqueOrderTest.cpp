// Two workstations (two environments in one process) keep a unique order
// true together. The office's clock stands still, so the records it read
// ahead never age: whatever it remembers from before the branch's change
// must not decide where a vacated unique key goes.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexCommands.h"
#include "xbase/OrderVerifier.h"
#include "xbase/StandardIndexes.h"

namespace zev::xbase {
namespace {

std::vector<uint32_t> walkOrder(WorkArea& a, const std::string& tag) {
  EXPECT_TRUE(a.setOrder(tag));
  return walkOrder(a);
}

Status moveTo(WorkArea& a, uint32_t recNo, const std::string& ort) {
  ZEV_RETURN_IF_ERROR(a.lockRecord(recNo));
  ZEV_RETURN_IF_ERROR(a.goTo(recNo));
  ZEV_RETURN_IF_ERROR(a.putText("ORT", ort));
  ZEV_RETURN_IF_ERROR(a.unlockAll());
  return a.commit();
}

TEST(SharedUniqueOrder, AVacatedKeyGoesOnlyToARecordThatHasItNow) {
  test::TempDir dir;
  const auto table = dir.path() / "MITGL.DBF";
  {
    Environment env;
    StandardIndexes::install(env);
    ZEV_ASSERT_OK(env.createTable(table, *FieldListParser::parse("NAME C 20, ORT C 15")));
    OpenOptions o;
    o.exclusive = true;
    auto a = env.open(table, o);
    ASSERT_TRUE(a) << a.status().message();
    for (const char* ort : {"Ulm", "Ulm", "Bonn"}) {
      ZEV_ASSERT_OK((*a)->appendBlank());
      ZEV_ASSERT_OK((*a)->putText("ORT", ort));
    }
    IndexOnOptions unique;
    unique.tag = "IORT";
    unique.key = "UPPER(ORT)";
    unique.unique = true;
    ASSERT_TRUE(IndexCommands::indexOn(**a, unique));
    ZEV_ASSERT_OK(env.closeAll());
  }

  test::ManualClockPlatform stillClock(1000);
  Environment office(stillClock), branch;
  StandardIndexes::install(office);
  StandardIndexes::install(branch);
  auto atOffice = office.open(table, {});
  auto atBranch = branch.open(table, {});
  ASSERT_TRUE(atOffice && atBranch);

  // The office looks through the order; stepping from BONN (3) to ULM (1)
  // reads records 1 to 3 ahead.
  EXPECT_EQ(walkOrder(**atOffice, "IORT"), (std::vector<uint32_t>{3, 1}));
  // The branch moves record 2 to Bonn; record 1 still holds "ULM".
  ZEV_ASSERT_OK(moveTo(**atBranch, 2, "Bonn"));
  // The office moves record 1 to Köln: no record is in Ulm any more.
  ZEV_ASSERT_OK(moveTo(**atOffice, 1, "Köln"));
  ZEV_ASSERT_OK(office.closeAll());
  ZEV_ASSERT_OK(branch.closeAll());

  Environment later;
  StandardIndexes::install(later);
  auto a = later.open(table, {});
  ASSERT_TRUE(a) << a.status().message();
  EXPECT_EQ(walkOrder(**a, "IORT"), (std::vector<uint32_t>{2, 1}));  // BONN (2 before 3), KÖLN
  auto check = OrderVerifier::verify(**a);
  ASSERT_TRUE(check) << check.status().message();
  for (const auto& o : check->orders)
    for (const auto& p : o.problems) ADD_FAILURE() << o.tag << ": " << p;
}

}  // namespace
}  // namespace zev::xbase
