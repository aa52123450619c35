// The Bundesbank's bank-code file read as the administrator loads a new
// release, and files that are not one.
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "payments/BankCodeDirectory.h"
#include "support/TempDir.h"

namespace zev::payments {
namespace {

const std::filesystem::path kRelease = test::fixturePath("blz/blz_20250915.txt");

// One record in the file's layout (Latin-1), fields padded to their widths.
std::string record(const std::string& blz, char merkmal, const std::string& name, const std::string& bic,
                   char loeschung = '0', const std::string& nachfolger = "00000000") {
  std::string r = blz + merkmal + padRight(utf8ToCodePage(name, CodePage::Latin1), 58) + "10117" +
                  padRight("Berlin", 35) + padRight("Kurz", 27) + "12345" + padRight(bic, 11) + "09" + "000001" +
                  "U" + loeschung + nachfolger;
  return r;
}

TEST(BankCodeDirectory, TheSeptember2025ReleaseIsReadCompletely) {
  auto dir = BankCodeDirectory::read(Platform::system(), kRelease);
  ASSERT_TRUE(dir.isOk()) << dir.status().message();
  EXPECT_EQ(dir->size(), 14101u);
  const BankCodeRecord* commerz = dir->find("37040044");
  ASSERT_NE(commerz, nullptr);
  EXPECT_EQ(commerz->name, "Commerzbank");
  EXPECT_EQ(commerz->ort, "Köln");
  EXPECT_EQ(commerz->kurz, "Commerzbank Köln");
  EXPECT_EQ(commerz->plz, "50447");
  EXPECT_EQ(commerz->bic, "COBADEFFXXX");
  EXPECT_EQ(commerz->pruefMethode, "13");
  EXPECT_TRUE(commerz->leading());
  EXPECT_FALSE(commerz->hasSuccessor());

  const BankCodeRecord* pax = dir->find("10060198");
  ASSERT_NE(pax, nullptr);
  EXPECT_TRUE(pax->markedForDeletion());
  EXPECT_EQ(pax->nachfolger, "37060193");
  EXPECT_EQ(dir->find("99999999"), nullptr);
  EXPECT_EQ(dir->find("3704004"), nullptr);

  auto banks = dir->debitBanks();
  EXPECT_GT(banks.size(), 3000u);
  for (const BankCodeRecord* b : banks) {
    ASSERT_FALSE(b->bic.empty()) << b->blz;
    ASSERT_FALSE(b->markedForDeletion()) << b->blz;
    ASSERT_NE(b->aenderung, 'D') << b->blz;
  }
}

TEST(BankCodeDirectory, ShortFilesLinefeedsAndTheOlderLayoutAreRead) {
  std::string bytes = record("37040044", '1', "Commerzbank", "COBADEFFXXX") + "\r\n" +
                      record("37040044", '2', "Commerzbank Filiale", "") + "\n" +
                      record("10060198", '1', "Pax-Bank für Kirche", "GENODED1PA6", '1', "37060193") + "000000\r\n" +
                      "\r\n";
  auto dir = BankCodeDirectory::parse(bytes, "kurz.txt");
  ASSERT_TRUE(dir.isOk()) << dir.status().message();
  EXPECT_EQ(dir->size(), 3u);
  EXPECT_EQ(dir->find("37040044")->name, "Commerzbank");
  EXPECT_EQ(dir->find("10060198")->name, "Pax-Bank für Kirche");
  EXPECT_EQ(dir->debitBanks().size(), 1u);
}

TEST(BankCodeDirectory, AFileThatIsNoBankCodeFileIsRefusedWithItsLine) {
  const std::string good = record("37040044", '1', "Commerzbank", "COBADEFFXXX");
  std::string utf8Line = record("10000000", '1', "Bank für Alle", "MARKDEF1100");
  utf8Line = codePageToUtf8(utf8Line, CodePage::Latin1);  // one byte more
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"short line", good + "\r\n" + good.substr(0, 100) + "\r\n", "datei.txt, Zeile 2: Satzlänge 100 statt 168"},
      {"converted to UTF-8", good + "\r\n" + utf8Line + "\r\n", "Zeile 2: Satzlänge 169"},
      {"letters in the bank code", "3704OO44" + good.substr(8), "Zeile 1: Bankleitzahl >3704OO44<"},
      {"unknown Merkmal", good.substr(0, 8) + "3" + good.substr(9), "Merkmal >3<"},
      {"two leading records", good + "\n" + good, "Zeile 2: Bankleitzahl 37040044 hat mehr als einen Satz"},
      {"bad successor", good.substr(0, 160) + "0000000X", "Nachfolge-Bankleitzahl >0000000X<"},
      {"empty file", "", "enthält keine Sätze"},
      {"only blank lines", "\r\n\r\n", "enthält keine Sätze"},
  };
  for (const auto& c : cases) {
    auto dir = BankCodeDirectory::parse(c.bytes, "datei.txt");
    ASSERT_FALSE(dir.isOk()) << c.what;
    EXPECT_NE(dir.status().message().find(c.message), std::string::npos) << c.what << ": " << dir.status().message();
  }
}

TEST(BankCodeDirectory, AMissingFileIsNamed) {
  test::TempDir dir;
  auto r = BankCodeDirectory::read(Platform::system(), dir / "fehlt.txt");
  ASSERT_FALSE(r.isOk());
  EXPECT_EQ(r.status().code(), StatusCode::NotFound);
  EXPECT_NE(r.status().message().find("fehlt.txt wurde nicht gefunden"), std::string::npos);
}

}  // namespace
}  // namespace zev::payments
