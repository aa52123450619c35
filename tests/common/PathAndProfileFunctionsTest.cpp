#include <gtest/gtest.h>

#include <filesystem>

#include "base/ConfigStores.h"
#include "common/PathFunctions.h"
#include "common/ProfileFunctions.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::common {
namespace {

namespace fs = std::filesystem;

TEST(PathFunctions, FilepathSplitsFolderAndName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/daten/zev/mitglied.dbf", "/daten/zev/", "MITGLIED.DBF"},
      {"C:\\ZEV\\Mitglied.dbf", "C:\\ZEV\\", "MITGLIED.DBF"},
      {"C:test.txt", "C:", "TEST.TXT"},
      {"müller.txt", "", "MÜLLER.TXT"},
      {"/daten/", "/daten/", ""},
  };
  for (const auto& c : cases) {
    std::string file = c.path;
    EXPECT_EQ(splitFilePath(file), c.folder) << c.path;
    EXPECT_EQ(file, c.name) << c.path;
  }
}

TEST(PathFunctions, MakepfadCreatesEachLevelAndReplacesThePlaceholder) {
  test::TempDir dir;
  test::TestPlatform tp;
  auto made = makePath(tp, (dir / "Temp" / "%COMPUTER%" / "mueller").string(), "KASSE1");
  EXPECT_TRUE(made.ok);
  EXPECT_TRUE(fs::is_directory(dir / "Temp" / "KASSE1" / "mueller"));
  EXPECT_TRUE(makePath(tp, (dir / "Temp" / "KASSE1").string() + "/", "").ok);  // existing levels are fine

  // A file stands where a folder should be made.
  { auto f = tp.open(dir / "Datei", OpenMode::CreateNew); }
  auto failed = makePath(tp, (dir / "Datei" / "Unterordner").string(), "");
  EXPECT_FALSE(failed.ok);
  ASSERT_TRUE(failed.message);
  EXPECT_EQ(failed.message->text, "Konnte " + (dir / "Datei" / "Unterordner").string() + " nicht anlegen!");
  EXPECT_EQ(failed.message->title.substr(0, 6), "Fehler");
  EXPECT_EQ(failed.message->title.size(), 8u);  // the error code in two places
}

TEST(PathFunctions, WorkAndSettingsFoldersOfTheUser) {
  test::TempDir dir;
  test::TestPlatform tp;
  tp.setEnvironment("HOMESHARE", "");
  tp.setEnvironment("XDG_CACHE_HOME", (dir / "cache").string());
  tp.setEnvironment("XDG_CONFIG_HOME", (dir / "config").string());
  tp.setEnvironment("TMPDIR", (dir / "tmp").string());
  const fs::path program = "/opt/zevwin/zev4win";

  EXPECT_EQ(tempFolder(tp, program), (dir / "cache" / "zev4win" / "TEMP").string() + "/");
  EXPECT_TRUE(fs::is_directory(dir / "cache" / "zev4win" / "TEMP"));
  EXPECT_EQ(tempFolder(tp, program, "ZevWin"), (dir / "cache" / "ZevWin" / "TEMP").string() + "/");
  EXPECT_EQ(tempFolder(tp, program, "", false), (dir / "tmp").string() + "/");

  tp.setEnvironment("HOMESHARE", (dir / "share//home").string());
  EXPECT_EQ(tempFolder(tp, program, "", false), (dir / "share" / "home" / "zev4win" / "TEMP").string() + "/");

  // A work folder that cannot be made: the system temp folder.
  tp.setEnvironment("HOMESHARE", "");
  { auto f = tp.open(dir / "keinOrdner", OpenMode::CreateNew); }
  tp.setEnvironment("XDG_CACHE_HOME", (dir / "keinOrdner").string());
  EXPECT_EQ(tempFolder(tp, program), (dir / "tmp").string() + "/");

  EXPECT_EQ(iniFolder(tp, program, "ZevWin"), (dir / "config" / "ZevWin").string() + "/");
  EXPECT_TRUE(fs::is_directory(dir / "config" / "ZevWin"));
  tp.setEnvironment("XDG_CONFIG_HOME", (dir / "keinOrdner").string());
  EXPECT_EQ(iniFolder(tp, program), "");
}

TEST(ProfileFunctions, ReadAndWriteSettingsOfEachStore) {
  test::TempDir dir;
  test::TestPlatform tp;
  tp.setEnvironment("XDG_CONFIG_HOME", (dir / "config").string());
  ConfigStores stores(tp, dir.path(), dir.path());

  EXPECT_EQ(readProfileString("Einstellungen", "MB-RA-Kosten", " 35,70", stores.data()), " 35,70");
  ASSERT_TRUE(writeProfileString("Einstellungen", "MB-RA-Kosten", "17,85", stores.data()));
  EXPECT_EQ(readProfileString("einstellungen", "mb-ra-kosten", " 35,70", stores.data()), "17,85");

  // The per-user store stands in for the registry key.
  EXPECT_EQ(readProfileInt("Settings", "__SpaltenDialogSortierung", 1, stores.user()), 1);
  ASSERT_TRUE(writeProfileString("Settings", "__SpaltenDialogSortierung", "0", stores.user()));
  EXPECT_EQ(readProfileInt("Settings", "__SpaltenDialogSortierung", 1, stores.user()), 0);
  EXPECT_EQ(readProfileString("Settings", "__SpaltenDialogSortierung", "", stores.data()), "");
}

}  // namespace
}  // namespace zev::common
