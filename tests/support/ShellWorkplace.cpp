#include "support/ShellWorkplace.h"

#include <set>

#include "base/StringUtil.h"
#include "data/DataSession.h"
#include "xbase/Environment.h"

namespace zev::test {
namespace {

// Visits the records of a table whose keyField holds keyValue (all without a key).
void forRecords(const std::filesystem::path& table, const std::string& keyField, const std::string& keyValue,
                bool firstOnly, const std::function<void(xbase::WorkArea&)>& f) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);  // its engine keeps the indexes current
  xbase::Environment& env = session.env();
  auto a = env.open(table);  // shared: the program may be running
  ASSERT_TRUE(a.isOk()) << table << ": " << a.status().message();
  xbase::WorkArea* w = *a;
  ASSERT_TRUE(w->goTop().isOk());
  while (!w->eof()) {
    if (keyField.empty() || std::string(trim(w->getText(keyField).valueOr(""))) == keyValue) {
      Status locked = w->lockCurrent();
      ASSERT_TRUE(locked.isOk()) << locked.message();
      f(*w);
      if (firstOnly) break;
    }
    ASSERT_TRUE(w->skip().isOk());
  }
  ASSERT_TRUE(w->commit().isOk());
}

}  // namespace

void setField(const std::filesystem::path& table, const std::string& field, const std::string& value,
              const std::string& keyField, const std::string& keyValue) {
  forRecords(table, keyField, keyValue, !keyField.empty(), [&](xbase::WorkArea& w) {
    ASSERT_TRUE(w.putText(field, value).isOk()) << field;
  });
}

void setLogical(const std::filesystem::path& table, const std::string& field, bool value,
                const std::string& keyField, const std::string& keyValue) {
  forRecords(table, keyField, keyValue, !keyField.empty(), [&](xbase::WorkArea& w) {
    ASSERT_TRUE(w.putLogical(field, value).isOk()) << field;
  });
}

void appendRow(const std::filesystem::path& table, const std::vector<std::pair<std::string, std::string>>& fields) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(table);
  ASSERT_TRUE(a.isOk()) << a.status().message();
  Status appended = (*a)->appendBlank();
  ASSERT_TRUE(appended.isOk()) << table << ": " << appended.message();
  for (const auto& [name, value] : fields) {
    const xbase::FieldDef* f = (*a)->field(name);
    ASSERT_NE(f, nullptr) << name;
    if (f->type == 'L') ASSERT_TRUE((*a)->putLogical(name, value == "T").isOk());
    else if (f->type == 'D') ASSERT_TRUE((*a)->putDate(name, Date::fromDtos(value)).isOk()) << name;
    else if (f->type == 'N') ASSERT_TRUE((*a)->putDecimal(name, Decimal::parse(value).value_or(Decimal())).isOk()) << name;
    else ASSERT_TRUE((*a)->putText(name, value).isOk()) << name;
  }
  ASSERT_TRUE((*a)->commit().isOk());
}

std::string fieldOf(const std::filesystem::path& table, const std::string& field, const std::string& keyField,
                    const std::string& keyValue) {
  std::string out;
  forRecords(table, keyField, keyValue, true, [&](xbase::WorkArea& w) {
    out = std::string(trim(w.getText(field).valueOr("")));
  });
  return out;
}

void createReportLayouts(const std::filesystem::path& dataDir) {
  xbase::Environment env;
  auto a = env.open(dataDir / "RRWRUNIN.DBF");
  ASSERT_TRUE(a.isOk());
  ASSERT_TRUE((*a)->goTop().isOk());
  while (!(*a)->eof()) {
    std::string name(trim((*a)->getText("RI_REPORT").valueOr("")));
    if (!name.empty()) {
      FILE* f = std::fopen((dataDir / name).c_str(), "w");
      if (f) std::fclose(f);
    }
    ASSERT_TRUE((*a)->skip().isOk());
  }
}

Workplace::Workplace(std::string u, const std::string& folder) : dir(folder), user(std::move(u)) {
  copyNewDataSet(data());
  createReportLayouts(data());
  std::filesystem::create_directories(program());
  platform.setUserName(user);
  platform.setComputerName("PC1");
}

Workplace::~Workplace() { start_.reset(); }

Startup::Outcome Workplace::start(const std::string& param) {
  app::StartOptions o;
  o.programDir = program();
  o.executable = program() / "zev4win";
  o.dataDir = data();
  o.userIni = dir.path() / "benutzer" / "ZEV4W.INI";
  o.param = param;
  o.passwordIterations = 1000;
  // The clerk types the password once; a prompt still open afterwards (a
  // wrong password) is cancelled.
  o.promptDriver = [this, tried = std::make_shared<std::set<int>>()](app::PasswordPrompt& prompt) {
    prompts.push_back(prompt.caption());
    bool first = tried->insert(prompt.hwnd()).second;
    if (first && promptHook) promptHook(prompt);
    if (password && first) {
      prompt.userSetText(app::PasswordPrompt::kPassword, *password);
      prompt.userClick(fw::IDOK);
    } else {
      prompt.userClick(fw::IDCANCEL);
    }
  };
  o.onApplication = onApplication;
  o.startTasks = startTasks;
  start_ = std::make_unique<Startup>(platform, ui, o);
  return start_->run();
}

void Workplace::waitSeconds(int seconds) {
  for (int i = 0; i < seconds; ++i) {
    platform.advanceMillis(1000);
    app().localExec(0, true);
  }
}

bool Workplace::key(int vkey, bool alt, bool ctrl, bool shift) {
  platform.advanceMillis(1000);
  bool swallowed = app().keyDown(vkey, alt, ctrl, shift);
  app().processPosted();
  return swallowed;
}

}  // namespace zev::test
