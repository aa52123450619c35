#include <gtest/gtest.h>

#include <filesystem>

#include "base/ConfigStores.h"
#include "base/FileIo.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev {
namespace {

namespace fs = std::filesystem;

void writeAll(const fs::path& p, const std::string& bytes) {
  auto f = Platform::system().open(p, OpenMode::CreateTruncate);
  ASSERT_TRUE(f);
  ASSERT_TRUE((*f)->write(0, bytes.data(), bytes.size()));
}

TEST(ConfigStores, ProgramAndDataDirectoryShareOneFileWhenTheyAreOne) {
  test::TempDir dir;
  test::TestPlatform tp;
  tp.setEnvironment("XDG_CONFIG_HOME", (dir / "config").string());
  ConfigStores stores(tp, dir.path(), dir.path());
  EXPECT_EQ(&stores.central(), &stores.data());
  ASSERT_TRUE(stores.data().writeString("System", "ProgrammStop", "1"));
  EXPECT_EQ(stores.central().getString("System", "ProgrammStop"), "1");

  // Start-up reads the data directory from the central file and moves on to it.
  fs::create_directory(dir / "daten");
  writeAll(dir / "daten" / "zev4w.ini", "[System]\r\nProgrammStop=0\r\n");  // as copied from Windows
  stores.setDataDirectory(dir / "daten");
  EXPECT_NE(&stores.central(), &stores.data());
  EXPECT_EQ(stores.data().path(), dir / "daten" / "zev4w.ini");
  EXPECT_EQ(stores.data().getString("System", "ProgrammStop"), "0");
  EXPECT_EQ(stores.central().getString("System", "ProgrammStop"), "1");
}

TEST(ConfigStores, ThePerUserStoreLivesInTheUsersConfigurationFolder) {
  test::TempDir dir;
  test::TestPlatform tp;
  tp.setEnvironment("XDG_CONFIG_HOME", (dir / "config").string());
  ConfigStores stores(tp, dir / "programm", dir / "programm");
  EXPECT_EQ(stores.user().path(), dir / "config" / "ZevWin" / "ZEV4W.INI");
  // The folder is made by the first write; the file is the program's own UTF-8 Linux file.
  ASSERT_TRUE(stores.user().writeString("Fenster", "DIALOG_11", "10,20,640,480"));
  ASSERT_TRUE(stores.user().writeString("Programme", "TC", "/opt/termine/Tür"));
  auto bytes = readFileBytes(tp, dir / "config" / "ZevWin" / "ZEV4W.INI");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "[Fenster]\nDIALOG_11=10,20,640,480\n\n[Programme]\nTC=/opt/termine/Tür\n");

  // Without XDG_CONFIG_HOME the folder is below the home directory.
  tp.setEnvironment("XDG_CONFIG_HOME", "");
  tp.setEnvironment("HOME", "/home/mueller");
  EXPECT_EQ(ConfigStores::defaultUserIni(tp), fs::path("/home/mueller/.config/ZevWin/ZEV4W.INI"));

  // A user who keeps the settings in a file of the temp folder.
  stores.setUserIni(dir / "temp" / "ZEV4W.INI");
  EXPECT_EQ(stores.user().getString("Fenster", "DIALOG_11", "-"), "-");
}

TEST(ConfigStores, OtherIniFilesAreSharedPerPath) {
  test::TempDir dir;
  test::TestPlatform tp;
  tp.setEnvironment("XDG_CONFIG_HOME", (dir / "config").string());
  ConfigStores stores(tp, dir.path(), dir.path());
  IniFile& ads = stores.file(dir / "ads.ini");
  EXPECT_EQ(&ads, &stores.file(dir / "." / "ads.ini"));
  EXPECT_EQ(ads.getInt("ADS", "PRUEFINI", 99), 99);
}

}  // namespace
}  // namespace zev
