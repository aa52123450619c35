// DBCREATELOCAL: creates a work table anew. An old table of the name is
// deleted first (with its memo and index files, so that no stale index is
// attached to the new table), with up to 19 attempts half a second apart.
// Results: 0 created, 1 the old file could not be removed, 2 the table could
// not be created. A table counts as created only when the file afterwards
// is the new one with the requested fields; an old file that stayed in
// place is a failure, never a success.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "data/DataSession.h"
#include "xbase/FieldDef.h"

namespace zev::data {

class WorkTable {
 public:
  static constexpr int kCreated = 0;
  static constexpr int kOldFileRemains = 1;
  static constexpr int kCreateFailed = 2;

  // `idle` runs between the attempts to delete (the application's idle
  // routine); `why` receives the reason of a failure.
  static int createLocal(DataSession& session, const std::string& cFile, const std::vector<xbase::FieldDef>& aStruct,
                           const std::string& cDriver = {}, const std::function<void()>& idle = {},
                           Status* why = nullptr);
  // The name as it is created: ".dbf" added when the last four characters
  // hold no dot, the file name in upper case.
  static std::filesystem::path normalisedName(const std::string& cFile);
};

}  // namespace zev::data
