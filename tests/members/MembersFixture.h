// A workstation on a new data set for the tests of the member record: the
// scripted person, a data session, the table names of the data directory,
// the member tables and a few helpers that write rows as a clerk's dialogs
// would. A second workstation (its own session, so its own locks) can be
// made on the same folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/AppFacts.h"
#include "data/DataSession.h"
#include "data/SharedTable.h"
#include "data/TableNameMembers.h"
#include "members/MemberTables.h"
#include "support/Clerk.h"
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

namespace zev::test {

// One workstation: its own person, session and tables.
struct Workstation {
  explicit Workstation(const std::filesystem::path& dir, const std::string& vnr = "12") {
    data::TableNameMembers::Basis b;
    b.dPfad = dir.string() + "/";
    b.dirTemp = (dir / "temp").string() + "/";
    b.sb = "MU";
    b.vnr = vnr;
    names.assignTableNames(b);
  }

  // Opens a table of the data set shared (released with the workstation).
  xbase::WorkArea& table(const std::string& name) {
    auto t = data::SharedTable::open(session, false, *names.tableName(name));
    EXPECT_TRUE(t && t->lOK) << name;
    opened.push_back(t);
    return *t->area();
  }

  // Appends a row and fills it; the row is written and unlocked.
  uint32_t append(const std::string& name, const std::function<void(xbase::WorkArea&)>& fill) {
    xbase::WorkArea& a = table(name);
    Status s = a.appendBlank();
    EXPECT_TRUE(s.isOk()) << name << ": " << s.message();
    fill(a);
    uint32_t rec = a.recNo();
    EXPECT_TRUE(a.commit().isOk());
    EXPECT_TRUE(a.unlockRecord(rec).isOk());
    return rec;
  }

  ScriptedUi ui;
  data::TableNameMembers names;
  data::DataSession session{Platform::system(), ui};
  std::vector<data::SharedTable::Ptr> opened;
};

class MembersTest : public ::testing::Test {
 protected:
  MembersTest() { copyTemplateDataSet(dir.path()); }

  // A member record with the given number and name (stamp-free, as an
  // import would leave it).
  uint32_t addMember(const std::string& number, const std::string& name = "Muster",
                     const std::string& vname = "Max",
                     const std::function<void(xbase::WorkArea&)>& more = {}) {
    return ws.append("MITGLIED", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", number).isOk());
      EXPECT_TRUE(a.putText("NAME", name).isOk());
      EXPECT_TRUE(a.putText("VNAME", vname).isOk());
      if (more) more(a);
    });
  }

  // Positions the member tables on a member (order 1).
  void showMember(members::MemberTables& t, const std::string& number) {
    ASSERT_TRUE(t.mitglied().setOrder("IMITGNR").isOk());
    auto found = t.mitglied().seek(xbase::SeekKey::ofText(number));
    ASSERT_TRUE(found.isOk() && *found) << number;
  }

  TempDir dir{"zevmembers"};
  Workstation ws{dir.path()};
  common::AppFacts facts = clerkFacts();
  Date today = Date::fromYmd(2026, 3, 2);
};

}  // namespace zev::test
