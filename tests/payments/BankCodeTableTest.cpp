// The bank-code directory in the data set: the administrator loads the
// Bundesbank's file into ZEVBLZ, the bank dialogs look codes up in it, and
// the account check uses its check-digit methods.
#include <gtest/gtest.h>

#include "payments/BankCodeTable.h"
#include "payments/GermanAccountCheck.h"
#include "payments/PaymentsFixture.h"

namespace zev::payments {
namespace {

const std::filesystem::path kRelease = test::fixturePath("blz/blz_20250915.txt");

class BankCodes : public test::PaymentsTest {
 protected:
  // Loads the September 2025 release into the data set's ZEVBLZ.
  BankCodeLoad load() {
    auto dir = BankCodeDirectory::read(Platform::system(), kRelease);
    EXPECT_TRUE(dir.isOk()) << dir.status().message();
    auto loaded = BankCodeTable::load(session.env(), dir_ / "ZEVBLZ.DBF", *dir);
    EXPECT_TRUE(loaded.isOk()) << loaded.status().message();
    return loaded.valueOr(BankCodeLoad{});
  }
  const std::filesystem::path& dir_ = dir.path();
};

TEST_F(BankCodes, TheWholeFileIsLoadedWithItsIndexes) {
  std::vector<uint64_t> progress;
  auto file = BankCodeDirectory::read(Platform::system(), kRelease);
  ZEV_ASSERT_OK(file);
  auto loaded = BankCodeTable::load(session.env(), dir_ / "ZEVBLZ.DBF", *file,
                                    [&](uint64_t done, uint64_t) { progress.push_back(done); });
  ZEV_ASSERT_OK(loaded);
  EXPECT_EQ(loaded->banks, 3513u);
  EXPECT_EQ(loaded->branches, 10588u);
  EXPECT_EQ(BankCodeTable::loadMessage(*loaded), "Neue ZEVBLZ.dbf erstellt.\r\n3513 Bankleitzahlen, 10588 Filialen.");
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 14101u);

  xbase::WorkArea& zevblz = table("ZEVBLZ");
  EXPECT_EQ(*zevblz.lastRec(), 14101u);
  ZEV_ASSERT_OK(zevblz.setOrder("IBLZ"));
  EXPECT_EQ(*zevblz.keyCount(), 14101u);
  ZEV_ASSERT_OK(zevblz.setOrder("IORTBLZ"));
  EXPECT_EQ(*zevblz.keyCount(), 14101u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ZEVBLZ_N.DBF"));
}

TEST_F(BankCodes, LookupsOfTheBankDialogs) {
  load();
  xbase::WorkArea& zevblz = table("ZEVBLZ");
  struct Case {
    const char* blz;
    BankLookup::Kind kind;
    const char* bic;
    const char* message;
  } cases[] = {
      {"37040044", BankLookup::Kind::Found, "COBADEFFXXX", ""},
      {"10000000", BankLookup::Kind::Found, "MARKDEF1100", ""},
      {"10060198", BankLookup::Kind::Successor, "GENODED1PA6",
       "BLZ zur Löschung vorgemerkt!\r\nNeue BLZ ist: 37060193, verwenden?"},
      {"99999999", BankLookup::Kind::Unknown, "", "BLZ >99999999< nicht bekannt."},
      {"3704004", BankLookup::Kind::Unknown, "", "BLZ >3704004< nicht bekannt."},
  };
  for (const auto& c : cases) {
    auto hit = BankCodeTable::lookup(zevblz, c.blz);
    ZEV_ASSERT_OK(hit);
    EXPECT_EQ(hit->kind, c.kind) << c.blz;
    EXPECT_EQ(hit->bank.bic, c.bic) << c.blz;
    EXPECT_EQ(hit->message, c.message) << c.blz;
  }
  // The Commerzbank's own record, not one of its many offices.
  auto commerz = BankCodeTable::find(zevblz, "37040044");
  ZEV_ASSERT_OK(commerz);
  ASSERT_TRUE(commerz->has_value());
  EXPECT_EQ((*commerz)->merkmal, '1');
  EXPECT_EQ((*commerz)->name, "Commerzbank");
  EXPECT_EQ((*commerz)->ort, "Köln");
  EXPECT_EQ((*commerz)->pruefMethode, "13");
  // The successor is a bank of its own.
  auto successor = BankCodeTable::lookup(zevblz, "37060193");
  ZEV_ASSERT_OK(successor);
  EXPECT_EQ(successor->kind, BankLookup::Kind::Found);
  // A code marked for deletion without a successor asks nothing.
  auto noSuccessor = BankCodeTable::lookup(zevblz, "10090300");
  ZEV_ASSERT_OK(noSuccessor);
  EXPECT_NE(noSuccessor->kind, BankLookup::Kind::Successor);
}

TEST_F(BankCodes, TheTownBrowseShowsOffices) {
  load();
  xbase::WorkArea& zevblz = table("ZEVBLZ");
  auto koeln = BankCodeTable::forTown(zevblz, "Köln");
  ZEV_ASSERT_OK(koeln);
  ASSERT_FALSE(koeln->empty());
  bool office = false, commerz = false;
  for (const auto& r : *koeln) {
    EXPECT_EQ(r.ort, "Köln");
    office = office || r.merkmal == '2';
    commerz = commerz || (r.blz == "37040044" && r.leading());
  }
  EXPECT_TRUE(office);
  EXPECT_TRUE(commerz);
  auto none = BankCodeTable::forTown(zevblz, "Nirgendwo");
  ZEV_ASSERT_OK(none);
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(BankCodeTable::noneForTown("Nirgendwo"), "Keine BLZ zum Ort Nirgendwo vorhanden.");
}

TEST_F(BankCodes, ALoadIsRefusedWhileTheDirectoryIsInUseAndTheOldOneStays) {
  load();
  xbase::Environment other;  // a clerk's bank dialog has the directory open
  auto open = other.open(dir_ / "ZEVBLZ.DBF");
  ZEV_ASSERT_OK(open);
  auto file = BankCodeDirectory::read(Platform::system(), kRelease);
  auto again = BankCodeTable::load(session.env(), dir_ / "ZEVBLZ.DBF", *file);
  ASSERT_FALSE(again.isOk());
  EXPECT_EQ(again.status().message(),
            "Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\nBitte später noch einmal versuchen.");
  EXPECT_EQ(*(*open)->lastRec(), 14101u);
  ZEV_ASSERT_OK(other.closeAll());
}

TEST_F(BankCodes, AccountNumbersByTheMethodOfTheLoadedDirectory) {
  using O = GermanAccountCheck::Outcome;
  struct Case {
    const char* konto;
    const char* method;
    O outcome;
  } cases[] = {
      {"0000000018", "00", O::Valid},  // 1 x 2 = 2; 10 - 2 = 8
      {"18", "00", O::Valid},
      {"0000000019", "00", O::Invalid},
      {"0532013000", "13", O::Valid},
      {"12345678901", "00", O::Invalid},  // eleven digits
      {"12a", "00", O::Invalid},
      {"0000000018", "E4", O::Unchecked},  // newer than the library
      {"0000000018", "", O::Unchecked},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GermanAccountCheck::check(c.konto, c.method), c.outcome) << c.konto << " " << c.method;

  load();
  xbase::WorkArea& zevblz = table("ZEVBLZ");
  EXPECT_EQ(*GermanAccountCheck::checkWithDirectory(zevblz, "37040044", "532013000"), O::Valid);
  EXPECT_EQ(*GermanAccountCheck::checkWithDirectory(zevblz, "99999999", "532013000"), O::Unchecked);
  EXPECT_EQ(GermanAccountCheck::invalidMessage("19", "10000000", "09"),
            "Kontonummer 19 ist für BLZ 10000000 ungültig (Prüfziffermethode 09).");
}

}  // namespace
}  // namespace zev::payments
