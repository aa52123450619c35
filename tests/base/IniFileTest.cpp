#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/FileIo.h"
#include "base/IniFile.h"
#include "base/LockFile.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev {
namespace {

namespace fs = std::filesystem;

// Started with ZEV_INI_WRITER="<file>|<section>|<count>", this program is a
// second workstation: it writes <count> keys into the file and ends before any
// test runs (see TwoWorkstationsWritingOneFileKeepEachOthersKeys).
[[maybe_unused]] const bool kWriterProcess = [] {
  const char* spec = std::getenv("ZEV_INI_WRITER");
  if (!spec) return false;
  std::string s = spec;
  size_t a = s.find('|'), b = s.rfind('|');
  IniFile ini(Platform::system(), s.substr(0, a));
  std::string section = s.substr(a + 1, b - a - 1);
  int count = std::atoi(s.c_str() + b + 1);
  for (int i = 0; i < count; ++i) {
    Status st = ini.writeString(section, "Key" + std::to_string(i), "Wert " + std::to_string(i));
    if (!st) {
      std::fprintf(stderr, "%s\n", st.message().c_str());
      std::exit(2);
    }
  }
  std::exit(0);
}();

std::string readAll(const fs::path& p) {
  auto r = readFileBytes(Platform::system(), p);
  return r ? *r : std::string("<fehlt>");
}

void writeAll(const fs::path& p, const std::string& bytes) {
  auto f = Platform::system().open(p, OpenMode::CreateTruncate);
  ASSERT_TRUE(f);
  ASSERT_TRUE((*f)->write(0, bytes.data(), bytes.size()));
}

const std::string kCentral =
    "; Zentrale Einstellungen\r\n"
    "[Directory]\r\n"
    "SysDir=/srv/zev/daten/\r\n"
    "Server=\\\\SERVER\\ZEV\r\n";

TEST(IniFile, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt) {
  test::TempDir dir;
  IniFile ini(Platform::system(), dir / "ZEV4W.INI");
  EXPECT_EQ(ini.getString("Directory", "Server", "Hallo"), "Hallo");
  EXPECT_EQ(ini.getInt("System", "Pollzeit", 10), 10);
  EXPECT_TRUE(ini.lastReadStatus());
  ASSERT_TRUE(ini.writeString("System", "ProgrammStop", "0"));
  EXPECT_EQ(readAll(dir / "ZEV4W.INI"), "[System]\r\nProgrammStop=0\r\n");
}

TEST(IniFile, ReadsIntegersAsTheProfileFunctionsDo) {
  test::TempDir dir;
  writeAll(dir / "ZEV4W.INI", "[System]\r\nPollzeit=12\r\nStopzeit= 90 Sekunden\r\nCodieren=abc\r\nLeer=\r\nNeg=-3\r\n");
  IniFile ini(Platform::system(), dir / "ZEV4W.INI");
  struct Case {
    const char* key;
    int64_t expected;
  } cases[] = {{"Pollzeit", 12}, {"Stopzeit", 90}, {"Codieren", 0}, {"Leer", 0}, {"Neg", -3}, {"Fehlt", 77}};
  for (const auto& c : cases) EXPECT_EQ(ini.getInt("system", c.key, 77), c.expected) << c.key;
}

TEST(IniFile, SeesWhatAnotherWorkstationWrote) {
  test::TempDir dir;
  writeAll(dir / "ZEV4W.INI", kCentral);
  IniFile here(Platform::system(), dir / "ZEV4W.INI");
  IniFile there(Platform::system(), dir / "ZEV4W.INI");
  EXPECT_EQ(here.getString("DBF_Rec_Change", "Change"), "");
  ASSERT_TRUE(there.writeString("DBF_Rec_Change", "Change", "32400\\32412\\MITGLIED\\17\\1000"));
  EXPECT_EQ(here.getString("DBF_Rec_Change", "Change"), "32400\\32412\\MITGLIED\\17\\1000");
  // The next notice has the same length: a check by size alone would miss it.
  ASSERT_TRUE(there.writeString("DBF_Rec_Change", "Change", "32400\\32413\\MITGLIED\\18\\1001"));
  EXPECT_EQ(here.getString("DBF_Rec_Change", "Change"), "32400\\32413\\MITGLIED\\18\\1001");

  // A write of this workstation keeps the key the other one wrote in between.
  ASSERT_TRUE(there.writeString("System", "ProgrammStop", "1"));
  ASSERT_TRUE(here.writeString("System", "Pollzeit", "10"));
  EXPECT_EQ(there.getString("System", "ProgrammStop"), "1");
  EXPECT_EQ(readAll(dir / "ZEV4W.INI"),
            kCentral + "\r\n[DBF_Rec_Change]\r\nChange=32400\\32413\\MITGLIED\\18\\1001\r\n\r\n"
                       "[System]\r\nProgrammStop=1\r\nPollzeit=10\r\n");
}

TEST(IniFile, DeletesKeysAndSections) {
  test::TempDir dir;
  writeAll(dir / "ZEV4W.INI", kCentral + "\r\n[Indexklasse]\r\n/SRV/ZEV/DATEN/INDEX=01.03.202409:15:00\r\n");
  IniFile ini(Platform::system(), dir / "ZEV4W.INI");
  ASSERT_TRUE(ini.deleteKey("directory", "server"));
  ASSERT_TRUE(ini.deleteSection("INDEXKLASSE"));
  ASSERT_TRUE(ini.deleteSection("Gibt es nicht"));
  EXPECT_EQ(readAll(dir / "ZEV4W.INI"), "; Zentrale Einstellungen\r\n[Directory]\r\nSysDir=/srv/zev/daten/\r\n\r\n");
  EXPECT_FALSE(ini.hasSection("Indexklasse"));
}

TEST(IniFile, AWrittenFileKeepsItsAccessRights) {
  test::TempDir dir;
  writeAll(dir / "ZEV4W.INI", kCentral);
  // Shared by the users of one group; a rewrite with the default rights would lock the others out.
  const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write;
  fs::permissions(dir / "ZEV4W.INI", shared);
  IniFile ini(Platform::system(), dir / "ZEV4W.INI");
  ASSERT_TRUE(ini.writeString("System", "ProgrammStop", "1"));
  EXPECT_EQ(fs::status(dir / "ZEV4W.INI").permissions(), shared);
}

TEST(IniFile, AFullDiskDuringAWriteLeavesTheOldFile) {
  test::TempDir dir;
  writeAll(dir / "ZEV4W.INI", kCentral);
  test::TestPlatform tp;
  IniFile ini(tp, dir / "ZEV4W.INI");
  tp.failWritesAfter(20);  // the disk fills up in the middle of the new file
  Status s = ini.writeString("System", "ProgrammStop", "1");
  EXPECT_EQ(s.code(), StatusCode::NoSpace);
  EXPECT_NE(s.message().find("Der Datenträger ist voll"), std::string::npos) << s.message();
  EXPECT_EQ(readAll(dir / "ZEV4W.INI"), kCentral);
  EXPECT_FALSE(fs::exists(dir / "ZEV4W.INI.tmp"));
  EXPECT_EQ(ini.getString("System", "ProgrammStop", "0"), "0");

  tp.clearFaults();
  ASSERT_TRUE(ini.writeString("System", "ProgrammStop", "1"));
  EXPECT_EQ(ini.getString("System", "ProgrammStop"), "1");
}

TEST(IniFile, AnUnreadableFileKeepsTheLastValuesRead) {
  test::TempDir dir;
  writeAll(dir / "ZEV4W.INI", kCentral);
  test::TestPlatform tp;
  IniFile ini(tp, dir / "ZEV4W.INI");
  EXPECT_EQ(ini.getString("Directory", "SysDir", "/opt/zev/"), "/srv/zev/daten/");
  tp.failOpenIf([](const fs::path& p) { return p.filename() == "ZEV4W.INI"; });
  // A passing network fault must not send the program to the default data directory.
  EXPECT_EQ(ini.getString("Directory", "SysDir", "/opt/zev/"), "/srv/zev/daten/");
  EXPECT_EQ(ini.lastReadStatus().code(), StatusCode::IoError);
}

TEST(IniFile, AWriteWaitsForAnotherWorkstationOnlySoLong) {
  test::TempDir dir;
  writeAll(dir / "ZEV4W.INI", kCentral);
  auto other = LockFile::acquire(Platform::system(), dir / "ZEV4W.INI", 0);
  ASSERT_TRUE(other);
  IniOptions o;
  o.lockTimeoutMs = 50;
  IniFile ini(Platform::system(), dir / "ZEV4W.INI", o);
  Status s = ini.writeString("System", "ProgrammStop", "1");
  EXPECT_EQ(s.code(), StatusCode::Locked);
  EXPECT_NE(s.message().find("anderen Arbeitsplatz"), std::string::npos) << s.message();
  EXPECT_EQ(readAll(dir / "ZEV4W.INI"), kCentral);
}

TEST(IniFile, TwoWorkstationsWritingOneFileKeepEachOthersKeys) {
  test::TempDir dir;
  const fs::path ini = dir / "ZEV4W.INI";
  writeAll(ini, kCentral);
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const int count = 500;
  int pids[2];
  const char* sections[2] = {"Arbeitsplatz1", "Arbeitsplatz2"};
  for (int w = 0; w < 2; ++w) {
    ProcessOptions o;
    o.args = {"--gtest_filter=KeinTest"};
    o.environment = {{"ZEV_INI_WRITER", ini.string() + "|" + sections[w] + "|" + std::to_string(count)}};
    auto pid = Platform::system().startProcess(self, o);
    ASSERT_TRUE(pid) << pid.status().message();
    pids[w] = *pid;
  }
  // Meanwhile a third workstation polls the file: it is always whole, and
  // no key once written disappears again.
  IniFile reader(Platform::system(), ini);
  size_t seen[2] = {0, 0};
  for (int poll = 0; poll < 200; ++poll) {
    ASSERT_EQ(reader.getString("Directory", "SysDir"), "/srv/zev/daten/");
    for (int w = 0; w < 2; ++w) {
      size_t n = reader.keys(sections[w]).size();
      ASSERT_GE(n, seen[w]) << "a key was lost";
      seen[w] = n;
    }
    Platform::system().sleepMillis(2);
  }
  for (int pid : pids) {
    auto rc = Platform::system().waitProcess(pid);
    ASSERT_TRUE(rc);
    EXPECT_EQ(*rc, 0);
  }
  for (const char* section : sections) {
    ASSERT_EQ(reader.keys(section).size(), static_cast<size_t>(count)) << section;
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(reader.getString(section, "Key" + std::to_string(i)), "Wert " + std::to_string(i));
  }
  EXPECT_EQ(readAll(ini).substr(0, kCentral.size()), kCentral);
  // Nothing but the file and its lock file is left in the folder.
  auto names = Platform::system().listDirectory(dir.path());
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"ZEV4W.INI", "ZEV4W.INI.lck"}));
}

}  // namespace
}  // namespace zev
