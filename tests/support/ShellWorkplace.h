// What the shell's tests share: a new data set made once per test program
// and copied for every test, a platform with a clock the test moves, and a
// workstation that starts the program on the data set: program folder, data
// folder and per-user settings in a temporary folder, a scripted person.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "app/PasswordPrompt.h"
#include "app/Startup.h"
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/FieldValue.h"

namespace zev::test {

using app::Startup;

class ShellClock : public ManualClockPlatform {
 public:
  ShellClock() : ManualClockPlatform(7000000) {}
};

// Writes one field of the first record of a table whose field `keyField`
// holds `keyValue` (every record when keyField is empty).
void setField(const std::filesystem::path& table, const std::string& field, const std::string& value,
              const std::string& keyField = {}, const std::string& keyValue = {});
void setLogical(const std::filesystem::path& table, const std::string& field, bool value,
                const std::string& keyField = {}, const std::string& keyValue = {});
// Appends a row with the given fields as (name, value) texts: logicals "T"
// or "F", dates "yyyymmdd", numbers "300.00".
void appendRow(const std::filesystem::path& table, const std::vector<std::pair<std::string, std::string>>& fields);
// A text field of the first record whose keyField holds keyValue.
std::string fieldOf(const std::filesystem::path& table, const std::string& field, const std::string& keyField = {},
                    const std::string& keyValue = {});
// An empty file for every report named in RRWRUNIN.
void createReportLayouts(const std::filesystem::path& dataDir);

// One workstation: the program started on the data set.
class Workplace {
 public:
  // `folder`: the start of the temporary folder's name (program and data
  // folders lie in it).
  explicit Workplace(std::string user = "ADMIN", const std::string& folder = "zevshell");
  ~Workplace();

  // Typed into every password prompt (nullopt: the prompt is cancelled).
  std::optional<std::string> password = std::string();
  // The titles of the prompts shown, one entry per idle turn of a prompt.
  std::vector<std::string> prompts;
  // Called once for every prompt before the clerk types (screenshots).
  std::function<void(app::PasswordPrompt&)> promptHook;
  // Called when the application object exists (the window layer).
  std::function<void(app::MainWindow&)> onApplication;
  // The data tasks of the start (after the login).
  std::function<void(app::MainWindow&)> startTasks;
  ShellClock platform;
  ScriptedUi ui;
  TempDir dir{"zevshell"};
  std::filesystem::path data() const { return dir.path() / "daten"; }
  std::filesystem::path program() const { return dir.path() / "programm"; }
  std::filesystem::path table(const std::string& name) const { return data() / (name + ".DBF"); }
  std::string user;

  // Starts the program; the start's outcome.
  Startup::Outcome start(const std::string& param = {});
  Startup& startup() { return *start_; }
  app::MainWindow& app() { return start_->app(); }
  // Lets time pass second by second, delivering what becomes due.
  void waitSeconds(int seconds);
  // A key press as the keyboard hook delivers it, after enough time for the
  // hot keys to look at it.
  bool key(int vkey, bool alt = false, bool ctrl = false, bool shift = false);

 private:
  std::unique_ptr<Startup> start_;
};

}  // namespace zev::test
