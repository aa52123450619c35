// The administrator checks a bank's file with zevdb before the import: the
// real program started on the sample files, as the README shows it.
#include <gtest/gtest.h>

#include <fstream>

#include "StatementTestSupport.h"
#include "support/CommandRun.h"

namespace zev::payments::statements::test {
namespace {

using zev::test::countOf;
using zev::test::runShell;
using zev::test::shellQuote;

zev::test::CommandRun zevdb(const std::string& args, bool withErrors = true) {
  return runShell(shellQuote(zev::test::programPath("zevdb").string()) + " " + args, withErrors);
}

TEST(ZevdbStatement, ListsEveryEntryOfAnMt940FileWithoutImporting) {
  const std::string sta = fixturePath("mt940/betterplace_sepa_mt9401.sta").string();
  auto run = zevdb("kontoauszug " + shellQuote(sta), false);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.rfind("Konto\tAuszug\tBuchung\tValuta\tBetrag\tWährung\tArt\tGVC\tBuchungstext\tName", 0), 0u);
  EXPECT_EQ(countOf(run.output, "\n"), 1 + 97);  // a header and one line per entry
  EXPECT_NE(run.output.find("50880050/0194774600888\t00004/00001\t04.09.2007\t04.09.2007\t300,00\tEUR\t"
                            "Rückgabe (Gutschrift)\t159\tRETOURE\t"),
            std::string::npos);
  EXPECT_NE(run.output.find("\t-204,88\tEUR\tStorno einer Gutschrift\t079\tSAMMLER/STORNO\t"), std::string::npos);

  auto withSummary = zevdb("kontoauszug " + shellQuote(sta));
  EXPECT_NE(withSummary.output.find(sta + ": 26 Kontoauszüge, 97 Buchungen gelesen (Zeichensatz UTF-8), nichts importiert."),
            std::string::npos)
      << withSummary.output;
}

TEST(ZevdbStatement, JsonLinesForAZipOfCamtFiles) {
  zev::test::TempDir dir;
  const auto zip = dir / "tage.zip";
  {
    std::ofstream out(zip, std::ios::binary);
    out << makeZip({{"2016-04-30.xml", fixtureBytes("camt/viafintech_053_valid_example_v4.xml")}});
  }
  auto run = zevdb("kontoauszug --json " + shellQuote(zip.string()), false);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(countOf(run.output, "\n"), 32);  // the batches split into their transactions
  EXPECT_EQ(run.output.rfind("{\"quelle\":" + std::string("\"") + zip.string() + ": 2016-04-30.xml\",\"format\":\"camt.053 "
                             "053.001.04\"",
                             0),
            0u)
      << run.output.substr(0, 300);
  EXPECT_NE(run.output.find("\"betrag\":-6.00,\"waehrung\":\"CHF\",\"sollHaben\":\"S\",\"storno\":true"), std::string::npos);
  EXPECT_NE(run.output.find("\"rueckgabegrund\":\"MD06\""), std::string::npos);
  EXPECT_NE(run.output.find("\"sammelposten\":\"10/10\""), std::string::npos);
}

TEST(ZevdbStatement, ABrokenFileAndAWrongCallAreTold) {
  zev::test::TempDir dir;
  const auto broken = dir / "auszug.sta";
  {
    std::string text = fixtureBytes("mt940/jejik_knab.sta");
    std::ofstream out(broken, std::ios::binary);
    out << text.substr(0, text.find(":62F:"));
  }
  auto run = zevdb("kontoauszug " + shellQuote(broken.string()));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "zevdb: " + broken.string() +
                            ", Zeile 7: Im Kontoauszug ab Zeile 1 (:20:B4E08MS9D00A0009) fehlt der Schlusssaldo "
                            "(:62F:): Die Datei ist unvollständig.\n");
  EXPECT_EQ(zevdb("kontoauszug").exitCode, 2);
  EXPECT_EQ(zevdb("kontoauszug a.sta b.sta").exitCode, 2);
  auto wrongSet = zevdb("kontoauszug " + shellQuote(broken.string()) + " --zeichensatz EBCDIC");
  EXPECT_EQ(wrongSet.exitCode, 2);
  EXPECT_NE(wrongSet.output.find("Unbekannter Zeichensatz EBCDIC."), std::string::npos);
}

}  // namespace
}  // namespace zev::payments::statements::test
