// A clerk at the member master dialog: the program started on a new data
// set (association "12", 2 March 2026), the dialog opened by command 101,
// and the clerk's hands: typing into a control, leaving it, giving a record
// command, answering boxes. A second workstation can start on the same data
// and program folder (another computer), for the tests of locks and of the
// change notice between workstations.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/PasswordPrompt.h"
#include "app/Startup.h"
#include "base/StringUtil.h"
#include "framework/MaskedField.h"
#include "members/dialog/MemberMasterDialog.h"
#include "members/dialog/RegisterMemberDialog.h"
#include "support/ShellWorkplace.h"
#include "xbase/Environment.h"

namespace zev::test {

using members::MemberMasterDialog;

// One row of a table as texts (trimmed), with its deleted flag.
struct TableRow {
  std::map<std::string, std::string> f;
  bool deleted = false;
  const std::string& operator[](const std::string& k) const {
    static const std::string none;
    auto it = f.find(k);
    return it == f.end() ? none : it->second;
  }
};

inline std::vector<TableRow> readTable(const std::filesystem::path& file) {
  std::vector<TableRow> rows;
  xbase::Environment env;
  auto a = env.open(file);
  EXPECT_TRUE(a.isOk()) << file;
  if (!a.isOk()) return rows;
  xbase::WorkArea* w = *a;
  (void)w->goTop(xbase::DeletedMode::Show);
  while (!w->eof()) {
    TableRow r;
    r.deleted = w->isDeleted();
    for (const auto& fd : w->fieldDefs()) {
      auto v = w->get(fd.name);
      std::string text;
      if (fd.type == 'N') text = w->getDecimal(fd.name).valueOr(Decimal()).toString();
      else if (fd.type == 'D') text = std::string(trim(w->getDate(fd.name).valueOr(Date()).toDtos()));
      else if (fd.type == 'L') text = w->getLogical(fd.name).valueOr(false) ? "T" : "F";
      else if (fd.type == 'C' || fd.type == 'M') text = std::string(trim(w->getText(fd.name).valueOr("")));
      r.f[fd.name] = text;
    }
    rows.push_back(std::move(r));
    if (!w->skip(1, xbase::DeletedMode::Show).isOk()) break;
  }
  return rows;
}

// The live rows of a table that belong to a member.
inline std::vector<TableRow> rowsOf(const std::filesystem::path& file, const std::string& mitgnr) {
  std::vector<TableRow> out;
  for (auto& r : readTable(file))
    if (!r.deleted && r["MITGNR"] == mitgnr) out.push_back(r);
  return out;
}

class Clerk {
 public:
  explicit Clerk(ScriptedUi& ui) : ui_(ui) {}

  // Registers the dialog with the started program and opens it (command 101).
  MemberMasterDialog* open(app::MainWindow& app) {
    app_ = &app;
    members::registerMemberDialog(*app_);
    app_->command(101);
    deliver();
    dlg = dynamic_cast<MemberMasterDialog*>(app_->dialog(app_->oAdr));
    return dlg;
  }
  void deliver() { app_->processPosted(); }
  // Types a whole entry into a control and leaves it.
  void type(int id, const std::string& text) {
    dlg->userFocus(id);
    dlg->userSetText(id, text);
    deliver();
  }
  void leave() {
    dlg->userFocus(MemberMasterDialog::kTitel);
    deliver();
  }
  void command(int code) {
    app_->postMessage(dlg->hwnd(), fw::WM_DLGACTION, code, 0);
    deliver();
  }
  // Saves with "Ja" to the question.
  void save() {
    ui_.answer(fw::Answer::Yes, "speichern");
    command(fw::USR_SAVE);
  }
  // Saves and answers the boxes that follow the question as `answers` prepares.
  template <class F>
  void save(F answers) {
    ui_.answer(fw::Answer::Yes, "speichern");
    answers();
    command(fw::USR_SAVE);
  }
  std::string text(int id) { return std::string(trim(dlg->getText(id))); }

  // A new member with the usual entries; the number as typed (empty: the proposal).
  void newMember(const std::string& nr, const std::string& name, const std::string& vname,
                 const std::string& klasse = "A") {
    command(fw::USR_NEW);
    if (!nr.empty()) {
      type(MemberMasterDialog::kMitgnr, nr);
      leave();
    }
    type(MemberMasterDialog::kAnredkz, "2");
    type(MemberMasterDialog::kVname, vname);
    type(MemberMasterDialog::kName, name);
    type(MemberMasterDialog::kGebdat, "12.03.1970");
    type(MemberMasterDialog::kStrasse, "Lindenstraße 4");
    type(MemberMasterDialog::kPlz, "50667");
    type(MemberMasterDialog::kOrt, "Köln");
    type(MemberMasterDialog::kBeitart, klasse);
  }

  MemberMasterDialog* dlg = nullptr;

 private:
  app::MainWindow* app_ = nullptr;
  ScriptedUi& ui_;
};

// A second workstation on the data and program folder of `first`.
class SecondStation {
 public:
  explicit SecondStation(Workplace& first) : first_(first) {
    platform.setUserName("ADMIN");
    platform.setComputerName("PC2");
    app::StartOptions o;
    o.programDir = first.program();
    o.executable = first.program() / "zev4win";
    o.dataDir = first.data();
    o.userIni = dir.path() / "benutzer" / "ZEV4W.INI";
    o.passwordIterations = 1000;
    o.promptDriver = [](app::PasswordPrompt& prompt) {
      prompt.userSetText(app::PasswordPrompt::kPassword, "");
      prompt.userClick(fw::IDOK);
    };
    start_ = std::make_unique<app::Startup>(platform, ui, o);
  }
  app::Startup::Outcome start() { return start_->run(); }
  app::MainWindow& app() { return start_->app(); }
  void waitSeconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      platform.advanceMillis(1000);
      app().localExec(0, true);
    }
  }

  ShellClock platform;
  ScriptedUi ui;
  TempDir dir{"zevstation2"};

 private:
  Workplace& first_;
  std::unique_ptr<app::Startup> start_;
};

}  // namespace zev::test
