// The clerk the workstation tests work as on a new data set: association
// "12", clerk code "MU", network user "mueller". Header only, so that only
// test programs that link the data layer include it.
#pragma once

#include <filesystem>
#include <string>

#include "common/AppFacts.h"
#include "data/AppData.h"

namespace zev::test {

// What the shared table-bound functions know of the clerk: one mandant (the
// blank one) and the usual member-number picture.
inline common::AppFacts clerkFacts() {
  common::AppFacts f;
  f.cVnr = "12";
  f.cSb = "MU";
  f.cUserid = "mueller";
  f.cMDT = {""};
  f.sMitpic = "9999999";
  return f;
}

// Signs a clerk on to the application's data members as the program does:
// program and data folder, the clerk's work folder, the table names.
inline void signOnClerk(data::AppData& app, const std::filesystem::path& programDir,
                        const std::filesystem::path& dataDir, const std::filesystem::path& workDir,
                        const std::string& user = "mueller", const std::string& sb = "MU") {
  app.setDirectories(programDir.string(), dataDir.string());
  app.cVnr = "12";
  app.cUserid = user;
  app.cSb = sb;
  app.cDirTemp = workDir.string() + "/";
  app.assignTableNames();
}

}  // namespace zev::test
