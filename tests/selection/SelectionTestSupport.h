// A clerk's workstation on a new data set for the selection tests: the
// permanently open tables, an application object, the standard table views,
// a few members with open amounts, insurance and second-person rows, and an
// evaluation dialog that carries the "Selektion" page and collects the
// members its run selects.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ConfigStores.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DbViewRegistry.h"
#include "framework/Dialog.h"
#include "framework/DialogLayout.h"
#include "framework/MemorySettingStore.h"
#include "selection/SelectionPage.h"
#include "support/Clerk.h"
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/expr/Selektion.h"

namespace zev::test {

// One member of the test data: the fields written as texts ("" = blank).
struct TestMember {
  std::string mitgnr, name, endem;   // endem "dd.mm.yyyy" or ""
  std::string btrg, obtrg, omahng;   // amounts "12.50"
  std::string oprm1 = {};            // with an insurance row when not empty
  std::string name2 = {};            // with a second-person row when not empty
};

// The members every test starts with (today is 2 March 2026).
inline std::vector<TestMember> standardMembers() {
  return {
      {"100001", "Albers", "", "60.00", "0.00", "0.00", "20.00", "Albers"},   // owes only premiums
      {"100002", "Brandt", "", "60.00", "30.00", "0.00"},                     // owes this year's dues
      {"100003", "Claasen", "", "60.00", "0.00", "0.00", "0.00", "Schulz"},   // owes nothing
      {"100004", "Dörner", "31.12.2025", "0.00", "0.00", "5.00"},             // left, owes a fee
  };
}

class SelectionWorkplace {
 public:
  explicit SelectionWorkplace(const std::vector<TestMember>& members = standardMembers(), bool serverMode = false) {
    platform.setToday(Date::fromYmd(2026, 3, 2));
    std::filesystem::create_directories(program());
    copyTemplateDataSet(dataDir());
    signOnClerk(data, program(), dataDir(), program() / "temp");
    EXPECT_TRUE(data.openDatabases());
    for (const auto& m : members) addMember(m);
    data.lDBFNTXAX = serverMode;
    EXPECT_TRUE(data.oMitglieder->area()->goTop().isOk());
  }

  std::filesystem::path program() const { return dir.path() / "programm"; }
  std::filesystem::path dataDir() const { return dir.path() / "daten"; }

  void addMember(const TestMember& m) {
    auto amount = [](xbase::WorkArea& a, const char* field, const std::string& v) -> Status {
      if (v.empty()) return Status::ok();
      return a.putDecimal(field, *Decimal::parse(v));
    };
    ASSERT_TRUE(data.oMitglieder->appendRecord([&](xbase::WorkArea& a) -> Status {
      ZEV_RETURN_IF_ERROR(a.putText("MITGNR", m.mitgnr));
      ZEV_RETURN_IF_ERROR(a.putText("NAME", m.name));
      if (!m.endem.empty()) ZEV_RETURN_IF_ERROR(a.putDate("ENDEM", *Date::parseGerman(m.endem, 2026)));
      ZEV_RETURN_IF_ERROR(amount(a, "BTRG", m.btrg));
      ZEV_RETURN_IF_ERROR(amount(a, "OBTRG", m.obtrg));
      return amount(a, "OMAHNG", m.omahng);
    }));
    if (!m.oprm1.empty()) {
      ASSERT_TRUE(data.oMiRecht->appendRecord([&](xbase::WorkArea& a) -> Status {
        ZEV_RETURN_IF_ERROR(a.putText("MITGNR", m.mitgnr));
        return amount(a, "OPRM1", m.oprm1);
      }));
    }
    if (!m.name2.empty()) {
      ASSERT_TRUE(data.oMiPers2->appendRecord([&](xbase::WorkArea& a) -> Status {
        ZEV_RETURN_IF_ERROR(a.putText("MITGNR", m.mitgnr));
        return a.putText("NAME2", m.name2);
      }));
    }
  }

  TempDir dir{"zevsel"};
  TestPlatform platform;
  ScriptedUi ui;
  ConfigStores config{platform, program(), dataDir(), program() / "user.ini"};
  data::AppData data{platform, config, nullptr, ui};
  fw::MemorySettingStore settings;
  fw::Application app{platform, ui, settings};
  fw::DbViewRegistry views = fw::DbViewRegistry::withStandardTypes();
};

// An evaluation dialog as a clerk sees it: a page of its own, the
// "Selektion" page, and "Start", which runs over the selected members.
class EvaluationDialog : public fw::Dialog {
 public:
  static constexpr int kStart = 1201;

  EvaluationDialog(fw::Application& app, data::AppData& data, const fw::DbViewRegistry& views, int offset = 0)
      : Dialog(app, "AUSWERTUNG"), selection(*this, {.data = data, .views = &views, .ids = {offset}}) {
    setCaptionText("Auswertung");
  }

  void declare(fw::DialogLayout& d) override {
    d.page(1000, "Auswertung").row().edit(1101, "Titel", 30).button(kStart, "Start");
    selection.declare(d);
    d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
  }
  void onInitDialog() override {
    selection.onInitDialog();
    Dialog::onInitDialog();
  }
  void onCommand(int id, int notifyCode) override {
    if (selection.onCommand(id, notifyCode)) return;
    if (id == kStart && notifyCode == fw::BN_CLICKED) {
      run();
      return;
    }
    Dialog::onCommand(id, notifyCode);
  }

  selection::SelectionPage selection;
  // The members of the last run, and whether it started at all.
  std::vector<std::string> selected;
  bool started = false;

 private:
  void run() {
    selected.clear();
    started = false;
    auto sel = selection.prepare();
    if (!sel) return;
    started = true;
    Status s = (*sel)->forEachSelected([this](xbase::WorkArea& member) -> zev::Result<bool> {
      selected.push_back(std::string(trimRight(member.getText("MITGNR").valueOr("?"))));
      return true;
    });
    EXPECT_TRUE(s.isOk()) << s.message();
  }
};

}  // namespace zev::test
