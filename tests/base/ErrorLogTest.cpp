#include <gtest/gtest.h>

#include <filesystem>

#include "base/ErrorLog.h"
#include "base/FileIo.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev {
namespace {

namespace fs = std::filesystem;

// A workstation with a fixed clock and a program file dated 30.04.2020 12:00:00.
class Workstation : public test::TestPlatform {
 public:
  explicit Workstation(fs::path exe) : exe_(std::move(exe)) {
    setNow(DateTime{Date::fromYmd(2024, 3, 5), 9 * 3600 + 15 * 60 + 2, 0});
  }
  Result<DateTime> modificationTime(const fs::path& p) override {
    if (p == exe_) return DateTime{Date::fromYmd(2020, 4, 30), 12 * 3600, 0};
    return test::TestPlatform::modificationTime(p);
  }

 private:
  fs::path exe_;
};

std::string readAll(const fs::path& p) {
  auto r = readFileBytes(Platform::system(), p);
  return r ? *r : std::string("<fehlt>");
}

const std::string kLine(68, '-');

struct LogFixture {
  test::TempDir programDir{"zevprog"};
  test::TempDir currentDir{"zevcwd"};
  Workstation platform{programDir / "zev4win"};
  ErrorLogOptions options() {
    ErrorLogOptions o;
    o.logFile = programDir / "Error.txt";
    o.executable = programDir / "zev4win";
    o.fallbackFile = currentDir / "error.log";
    return o;
  }
  std::string header() {
    return "*** Programmereignis am: 05.03.2024 09:15:02 in " + (programDir / "zev4win").string() +
           " vom 30.04.2020 12:00:00 User: mueller ***\r\n";
  }
};

TEST(ErrorLog, WritesTheEntryInItsLayoutNewestFirst) {
  LogFixture f;
  ErrorLog log(f.platform, f.options());
  log.setUser("mueller");
  auto first = log.log("Mitgl. löschen mit Alt-C: 100017", ErrorLog::detailOf({"05.03.2024", "AB", "09:15:02"}));
  EXPECT_EQ(first.where, ErrorLogOutcome::Where::Log);
  f.platform.advanceSeconds(60);
  log.log("ADD-Connect fehlgeschlagen! Fehler:", "7008");
  const std::string older = f.header() + "Beschreibung: Mitgl. löschen mit Alt-C: 100017 , 05.03.2024, AB, 09:15:02\r\n" +
                            kLine + "\r\n\r\n";
  std::string newer = f.header() + "Beschreibung: ADD-Connect fehlgeschlagen! Fehler: , 7008\r\n" + kLine + "\r\n\r\n";
  newer.replace(newer.find("09:15:02"), 8, "09:16:02");
  EXPECT_EQ(readAll(f.programDir / "Error.txt"), newer + older);
  // Only the log and its lock file remain; "_error.txt" has replaced the log.
  EXPECT_EQ(*Platform::system().listDirectory(f.programDir.path()),
            (std::vector<std::string>{"Error.txt", "Error.txt.lck"}));
}

TEST(ErrorLog, KeepsAnOldLogByteForByteBehindTheNewEntry) {
  LogFixture f;
  const std::string windowsLog = "*** Programmereignis am: 01.02.2019 ... User: M\xFCller ***\r\n";  // code page 1252
  {
    auto file = Platform::system().open(f.programDir / "Error.txt", OpenMode::CreateNew);
    ASSERT_TRUE((*file)->write(0, windowsLog.data(), windowsLog.size()));
  }
  ErrorLog log(f.platform, f.options());
  log.setUser("mueller");
  log.log("Datensatz inkonsistent", "");
  EXPECT_EQ(readAll(f.programDir / "Error.txt"),
            f.header() + "Beschreibung: Datensatz inkonsistent , \r\n" + kLine + "\r\n\r\n" + windowsLog);
}

TEST(ErrorLog, TheSameTextAndDetailAreLoggedOncePerRun) {
  LogFixture f;
  {
    ErrorLog run(f.platform, f.options());
    EXPECT_EQ(run.log("SQL-Fehler", "MakeLastschrift").where, ErrorLogOutcome::Where::Log);
    EXPECT_EQ(run.log("SQL-Fehler", "MakeLastschrift").where, ErrorLogOutcome::Where::AlreadyLogged);
    EXPECT_EQ(run.log("SQL-Fehler", "KontrollMahnung").where, ErrorLogOutcome::Where::Log);
  }
  ErrorLog nextRun(f.platform, f.options());
  EXPECT_EQ(nextRun.log("SQL-Fehler", "MakeLastschrift").where, ErrorLogOutcome::Where::Log);
  std::string text = readAll(f.programDir / "Error.txt");
  size_t entries = 0;
  for (size_t at = text.find("Beschreibung: "); at != std::string::npos; at = text.find("Beschreibung: ", at + 1)) ++entries;
  EXPECT_EQ(entries, 3u);
}

TEST(ErrorLog, FallsBackToTheCurrentFolderWhenTheProgramDirectoryIsNotWritable) {
  LogFixture f;
  const fs::path programDir = f.programDir.path();
  f.platform.failOpenIf([&](const fs::path& p) { return p.parent_path() == programDir; });
  ErrorLog log(f.platform, f.options());
  log.setUser("mueller");
  auto out = log.log("Update fehlgeschlagen!", "Grund: 3");
  EXPECT_EQ(out.where, ErrorLogOutcome::Where::Fallback);
  EXPECT_EQ(out.file, f.currentDir / "error.log");
  EXPECT_FALSE(out.problem.isOk());
  EXPECT_FALSE(out.message);
  EXPECT_EQ(readAll(f.currentDir / "error.log"),
            f.header() + "Beschreibung: Update fehlgeschlagen! , Grund: 3\r\n" + kLine + "\r\n\r\n");
  EXPECT_FALSE(fs::exists(f.programDir / "Error.txt"));
}

TEST(ErrorLog, AFullDiskLeavesTheLogAsItWas) {
  LogFixture f;
  ErrorLog log(f.platform, f.options());
  log.log("erster Eintrag", "");
  const std::string before = readAll(f.programDir / "Error.txt");
  f.platform.failWritesAfter(40);  // the disk fills up in the middle of the next entry
  auto out = log.log("zweiter Eintrag", "");
  EXPECT_EQ(out.problem.code(), StatusCode::NoSpace);
  EXPECT_EQ(readAll(f.programDir / "Error.txt"), before);
  EXPECT_FALSE(fs::exists(f.programDir / "_error.txt"));
  EXPECT_EQ(out.where, ErrorLogOutcome::Where::Nowhere);  // the fallback is on the same full disk
  ASSERT_TRUE(out.message);
}

TEST(ErrorLog, WhenNothingCanBeWrittenTheUserIsToldWhatShouldHaveBeenLogged) {
  LogFixture f;
  f.platform.failOpenIf([](const fs::path&) { return true; });
  ErrorLog log(f.platform, f.options());
  log.setUser("mueller");
  auto out = log.log("Verzeichnis >/srv/archiv/< für MITGLNTX.dbf nicht vorhanden: ", "DOKUBIT");
  EXPECT_EQ(out.where, ErrorLogOutcome::Where::Nowhere);
  ASSERT_TRUE(out.message);
  EXPECT_EQ(out.message->title, "Fehler");
  EXPECT_EQ(out.message->text,
            "Fehler, beim Versuch einer Fehlerprotokollierung\rPlattenzugriffsproblem?\r"
            "Dies sollte protokolliert werden:\rProgrammereignis am: 05.03.2024 09:15:02 in " +
                (f.programDir / "zev4win").string() +
                " vom 30.04.2020 12:00:00 User: mueller\r"
                "Beschreibung: Verzeichnis >/srv/archiv/< für MITGLNTX.dbf nicht vorhanden:  , DOKUBIT");
}

}  // namespace
}  // namespace zev
