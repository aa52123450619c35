// A month of daily statements as the bank delivers it: a ZIP with one file
// per day, camt and MT940 mixed, read in one go from the disk with each
// statement naming the member it came from.
#include <gtest/gtest.h>

#include <fstream>

#include "StatementTestSupport.h"

namespace zev::payments::statements::test {
namespace {

TEST(StatementZip, EveryDailyFileIsReadAndNamed) {
  zev::test::TempDir dir;
  const std::string camt = fixtureBytes("camt/viafintech_053_valid_example.xml");
  const std::string mt940 = fixtureBytes("mt940/jejik_postfinance.sta");
  const auto zipFile = dir / "auszuege_januar.zip";
  {
    std::ofstream out(zipFile, std::ios::binary);
    out << makeZip({{"2026-01-02.xml", camt}, {"Unterordner/", ""}, {"Unterordner/2026-01-05.sta", mt940}});
  }
  auto file = readStatementFile(Platform::system(), zipFile, ParseOptions{std::nullopt, 2026});
  ZEV_ASSERT_OK(file);
  EXPECT_EQ(file->name, zipFile.string());
  ASSERT_EQ(file->statements.size(), 3u);  // one camt statement, two MT940 pages
  EXPECT_EQ(file->statements[0].source, zipFile.string() + ": 2026-01-02.xml");
  EXPECT_EQ(file->statements[1].source, zipFile.string() + ": Unterordner/2026-01-05.sta");
  EXPECT_EQ(file->statements[0].format, StatementFormat::Camt053);
  EXPECT_EQ(file->statements[1].format, StatementFormat::Mt940);
  EXPECT_EQ(file->entryCount(), 5u + 4u);

  // The same statements read from the single files have the same identity.
  auto single = parseText(camt, "2026-01-02.xml");
  ZEV_ASSERT_OK(single);
  EXPECT_EQ(single->statements[0].key(), file->statements[0].key());
  EXPECT_EQ(single->statements[0].entries[3].key, file->statements[0].entries[3].key);
}

TEST(StatementZip, AMissingFileIsNamed) {
  zev::test::TempDir dir;
  auto file = readStatementFile(Platform::system(), dir / "fehlt.zip", ParseOptions{});
  ASSERT_FALSE(file.isOk());
  EXPECT_EQ(file.status().message(), "Die Datei " + (dir / "fehlt.zip").string() + " gibt es nicht.");
}

}  // namespace
}  // namespace zev::payments::statements::test
