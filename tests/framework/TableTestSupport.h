// What the framework's tests over real tables share: tables made with the
// engine in a temporary folder (with their index tags), and a clerk's
// workstation on that folder: the application object with a scripted
// person, a data session with the index support, the change notice through
// a central ZEV4W.INI in the folder and the work-area keeper of localExec.
// Two workstations on one folder play two clerks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/IniFile.h"
#include "data/DataSession.h"
#include "data/RecordChangeNotice.h"
#include "data/SharedTable.h"
#include "framework/NetTableSource.h"
#include "framework/TableAreaKeeper.h"
#include "FrameworkTestSupport.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"

namespace zev::test {

struct TagDef {
  std::string tag;
  std::string key;
};

using Row = std::vector<std::pair<std::string, xbase::FieldValue>>;

// A table with fields ("MITGNR C 12, NAME C 25, BEITRAG N 8 2"), its rows
// and its tags (built after the rows).
inline void makeTable(const std::filesystem::path& file, const std::string& fields, const std::vector<Row>& rows,
                      const std::vector<TagDef>& tags = {}) {
  auto defs = xbase::FieldListParser::parse(fields);
  ASSERT_TRUE(defs.isOk()) << defs.status().message();
  xbase::Environment env;
  xbase::StandardIndexes::install(env);
  env.setHardCommit(false);
  ASSERT_TRUE(env.createTable(file, *defs).isOk());
  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  auto area = env.open(file, exclusive);
  ASSERT_TRUE(area.isOk()) << area.status().message();
  for (const Row& row : rows) {
    ASSERT_TRUE((*area)->appendBlank().isOk());
    for (const auto& [name, value] : row) ASSERT_TRUE((*area)->put(name, value).isOk()) << name;
  }
  for (const TagDef& t : tags) {
    xbase::IndexOnOptions o;
    o.tag = t.tag;
    o.key = t.key;
    auto order = xbase::IndexCommands::indexOn(**area, o);
    ASSERT_TRUE(order.isOk()) << order.status().message();
  }
  ASSERT_TRUE(env.closeAll().isOk());
}

// A clerk's workstation on the folder `dir`.
struct Workstation {
  explicit Workstation(const std::filesystem::path& dir)
      : central(platform, dir / "ZEV4W.INI"), notice(platform, central), keeper(session.env()) {
    xbase::StandardIndexes::install(session.env());
    session.env().setHardCommit(false);
    app.setRecordChangeNotice(&notice);
    app.setWorkAreaKeeper(&keeper);
  }

  // Opens a table of the folder through the table object.
  data::SharedTable::Ptr open(const std::filesystem::path& file) {
    auto t = data::SharedTable::open(session, false, file.string());
    EXPECT_TRUE(t && t->lOK) << file;
    return t;
  }
  // Delivers everything posted.
  void deliver() { app.localExec(0, true); }
  // The main window's timer 12123: a change of another workstation becomes
  // a message to every dialog.
  void pollChangeNotice() {
    auto change = notice.poll(session.env());
    if (!change) return;
    for (const auto& e : app.dialogRegistry()) app.postMessage(e.hwnd, change->message, change->area, change->recNo);
    deliver();
  }

  ClockPlatform platform;
  ScriptedUi ui;
  fw::MemorySettingStore settings;
  fw::Application app{platform, ui, settings};
  data::DataSession session{platform, ui};
  IniFile central;
  data::RecordChangeNotice notice;
  fw::TableAreaKeeper keeper;
};

// Reads a table afresh, as another program would: the records that are not
// deleted, one field each.
inline std::vector<std::string> storedTexts(const std::filesystem::path& file, const std::string& field) {
  xbase::Environment env;
  xbase::OpenOptions o;
  o.readOnly = true;
  o.openStructuralIndex = false;
  auto area = env.open(file, o);
  EXPECT_TRUE(area.isOk()) << area.status().message();
  std::vector<std::string> out;
  if (!area.isOk()) return out;
  for (auto s = (*area)->goTop(); s.isOk() && !(*area)->eof(); s = (*area)->skip(1)) {
    auto v = (*area)->getText(field);
    out.push_back(v ? *v : std::string("?"));
  }
  return out;
}

}  // namespace zev::test
