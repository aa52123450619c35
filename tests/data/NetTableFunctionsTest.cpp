// Long skips over tables with deleted records, and the short path forms.
#include <gtest/gtest.h>

#include "data/NetTableFunctions.h"
#include "DataTestSupport.h"
#include "xbase/Environment.h"

namespace zev::data {
namespace {

TEST(FastSkip, LongSkipsLandOnTheSameRecordsAsOrdinarySkips) {
  test::TempDir dir;
  test::createTable(dir / "JOURNAL.DBF", "NR N 5");
  xbase::Environment env;
  auto a = env.open(dir / "JOURNAL.DBF", {.exclusive = true});
  ASSERT_TRUE(a.isOk());
  xbase::WorkArea& t = **a;
  for (int i = 1; i <= 400; ++i) {
    ZEV_ASSERT_OK(t.appendBlank());
    ZEV_ASSERT_OK(t.putDecimal("NR", Decimal::fromInt(i)));
    if (i % 7 == 0) ZEV_ASSERT_OK(t.deleteRecord());
  }
  struct Case {
    uint32_t from;
    int64_t n;
    uint32_t lands;  // 0: end of file
  };
  const Case cases[] = {
      {1, 5, 6},       // a short skip as usual
      {1, 139, 141},   // 1 + 139 = 140 is deleted: one more forward
      {1, 150, 151},   // lands on a live record
      {10, 500, 0},    // beyond the end
      {300, -150, 150},
  };
  for (const auto& c : cases) {
    ZEV_ASSERT_OK(t.goTo(c.from));
    ZEV_ASSERT_OK(fastSkip(t, c.n));
    if (c.lands == 0) EXPECT_TRUE(t.eof()) << c.from << " " << c.n;
    else EXPECT_EQ(t.recNo(), c.lands) << c.from << " " << c.n;
  }
}

TEST(ShortPathForms, FoldersAndNamesOfMoreThanEightCharacters) {
  struct Case {
    const char* path;
    const char* dos;
    const char* open;
  };
  const Case cases[] = {
      {"C:\\ZEV4EURO\\SAVELIST.DBF", "C:\\ZEV4EURO\\SAVELIST.DBF", "C:\\ZEV4EURO\\SAVELIST.DBF"},
      {"C:\\Eigene Dateien\\Mitglieder.dbf", "C:\\Eigene~1\\Mitgli~1.dbf", "C:\\EigeneDa\\Mitglied.dbf"},
      {"/daten/verein/brief.html", "/daten/verein/brief.htm", "/daten/verein/brief.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortPathName(c.path), c.dos) << c.path;
    EXPECT_EQ(shortOpenName(c.path), c.open) << c.path;
  }
}

}  // namespace
}  // namespace zev::data
