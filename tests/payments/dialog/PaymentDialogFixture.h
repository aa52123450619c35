// A clerk at the dialogs of dues and bank data: the program started on a new
// data set (association "12", 2 March 2026) whose bank-code directory holds
// a few banks of the September 2025 Bundesbank file, with members written
// before the start. Helpers read tables back and drive a dialog through its
// controls and record commands.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../members/dialog/MemberDialogSession.h"
#include "base/CodePage.h"
#include "common/MemberTableFunctions.h"
#include "payments/BankCodeDirectory.h"
#include "payments/BankCodeTable.h"
#include "output/ReportRunContext.h"
#include "payments/dialog/RegisterPaymentDialogs.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace zev::test {

// Writes a record with typed fields: text, "N:" number, "D:" dd.mm.yyyy, "L:" T/F.
inline void appendTyped(const std::filesystem::path& table, const std::vector<std::pair<std::string, std::string>>& f) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(table);
  ASSERT_TRUE(a.isOk()) << a.status().message();
  xbase::WorkArea& w = **a;
  ASSERT_TRUE(w.appendBlank().isOk());
  for (const auto& [name, value] : f) {
    const xbase::FieldDef* fd = w.field(name);
    ASSERT_NE(fd, nullptr) << name;
    Status s;
    if (fd->type == 'N') s = w.putDecimal(name, *Decimal::parse(value));
    else if (fd->type == 'D') s = w.putDate(name, value.empty() ? Date() : *Date::parseGerman(value, 2026));
    else if (fd->type == 'L') s = w.putLogical(name, value == "T");
    else s = w.putText(name, value);
    ASSERT_TRUE(s.isOk()) << name << ": " << s.message();
  }
  ASSERT_TRUE(w.commit().isOk());
}

class PaymentDialogs : public ::testing::Test {
 protected:
  // The banks of the directory the tests use: Commerzbank Köln, the
  // Bundesbank in Berlin, a Berlin bank marked for deletion and its successor.
  // The lines of the September 2025 Bundesbank file for some bank codes.
  static std::string directoryLines(const std::set<std::string>& codes) {
    std::string bytes = fileText(fixturePath("blz/blz_20250915.txt"));
    std::string kept;
    size_t pos = 0;
    while (pos < bytes.size()) {
      size_t end = bytes.find('\n', pos);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(pos, end + 1 - pos);
      if (line.size() >= 8 && codes.count(line.substr(0, 8))) kept += line;
      pos = end + 1;
    }
    return kept;
  }
  void loadDirectory(const std::set<std::string>& codes = {"37040044", "10000000", "10060198", "37060193",
                                                            "50010517"}) {
    auto dir = payments::BankCodeDirectory::parse(directoryLines(codes), "blz");
    ASSERT_TRUE(dir.isOk()) << dir.status().message();
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto loaded = payments::BankCodeTable::load(session.env(), w.table("ZEVBLZ"), *dir);
    ASSERT_TRUE(loaded.isOk()) << loaded.status().message();
  }

  void addMember(const std::string& nr, const std::string& name, const std::string& vname,
                 const std::vector<std::pair<std::string, std::string>>& more = {}) {
    std::vector<std::pair<std::string, std::string>> f = {
        {"MITGNR", nr},       {"NAME", name},        {"VNAME", vname},       {"BEITART", "A"},
        {"BTRG", "120.00"},   {"OBTRG", "0"},        {"BTGAB", "01.01.2020"}, {"AUFNDAT", "01.01.2020"},
        {"ZAHLMODUS", "0"},   {"KEYNAME", common::nameSearchKey(name + vname)}};
    for (const auto& m : more) f.push_back(m);
    appendTyped(w.table("MITGLIED"), f);
  }

  // Starts the program with the payment dialogs registered; their lists
  // start the report runtime of the build.
  void start() {
    ASSERT_EQ(w.start(), app::Startup::Outcome::Run);
    payments::registerPaymentDialogs(w.app(), [this](output::ReportRunContext& c) {
      c.runtime = std::filesystem::absolute(programPath("zevreport"));
      c.windowFolder = w.dir.path() / "fenster";
      c.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"},
                              {"ZEV_REPORT_WINDOWS", (w.dir.path() / "fenster").string()}};
      if (reportSetup) reportSetup(c);
    });
  }
  // The delivered layout of a report, in place of the empty file of a new data set.
  void useLayout(const std::string& report) {
    std::filesystem::copy_file(std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / report,
                               w.data() / report, std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override { w.ui.verifyAllAnswersUsed(); }
  // Adjusts the report runs of the dialogs further (set before start()).
  payments::ReportSetup reportSetup;

  void deliver() { w.app().processPosted(); }
  template <class D>
  D* dialogNamed(const std::string& name) {
    for (const auto& e : w.app().dialogRegistry())
      if (e.name == name) return dynamic_cast<D*>(w.app().dialog(e.hwnd));
    return nullptr;
  }
  // A clerk's hands at dialog `d`.
  void type(fw::Dialog* d, int id, const std::string& text) {
    d->userFocus(id);
    d->userSetText(id, text);
    deliver();
  }
  void leaveTo(fw::Dialog* d, int id) {
    d->userFocus(id);
    deliver();
  }
  void command(fw::Dialog* d, int code) {
    w.app().postMessage(d->hwnd(), fw::WM_DLGACTION, code, 0);
    deliver();
  }
  // Saves with "Ja" to the question; `after` prepares the boxes that follow it.
  void save(fw::Dialog* d, const std::function<void()>& after = {}) {
    w.ui.answer(fw::Answer::Yes, "speichern");
    if (after) after();
    command(d, fw::USR_SAVE);
  }
  std::vector<TableRow> rows(const std::string& table, const std::string& nr) { return rowsOf(w.table(table), nr); }
  TableRow row(const std::string& table, const std::string& nr) {
    auto r = rows(table, nr);
    return r.empty() ? TableRow{} : r.front();
  }

  Workplace w;
};

}  // namespace zev::test
