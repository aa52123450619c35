// The set of work areas of one program instance (one "workstation"): opens
// tables into numbered areas with aliases, keeps the current area, resolves
// aliases for the expression language, and holds the engine's settings. No
// globals: tests run several Environments side by side, in one process or
// in several, against one folder.
//
// Opening the same table twice makes a second area with its own file handle
// (and its own locks, like another workstation). The rule that a program
// reuses the area of a table it has open already belongs to the table object
// above; findByFile() gives it what it needs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/CreateOptions.h"
#include "xbase/FieldDef.h"
#include "xbase/IndexOpener.h"
#include "xbase/OpenOptions.h"
#include "xbase/RecordSource.h"
#include "xbase/WorkArea.h"

namespace zev::xbase {

class Environment final : public AreaResolver {
 public:
  explicit Environment(Platform& platform = Platform::system());
  ~Environment() override;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  Platform& platform() { return platform_; }

  // Opens a table in a new work area, which becomes the current one. The
  // structural CDX (and any index files named in the options) are attached
  // through the index opener; the area starts at the top in natural order.
  Result<WorkArea*> open(const std::filesystem::path& table, const OpenOptions& options = {});
  // Creates a new empty table (see Table::create); it is not opened.
  Status createTable(const std::filesystem::path& table, const std::vector<FieldDef>& fields,
                     const CreateOptions& options = {});

  // Writes pending changes, releases locks and closes the area. The area
  // is gone afterwards even when writing failed (the error is returned).
  Status close(WorkArea* area);
  Status closeAll();

  // Areas by number (1..), alias (case-insensitive) or table file.
  WorkArea* area(int number) const;
  WorkArea* area(std::string_view alias) const;
  WorkArea* findByFile(const std::filesystem::path& table) const;
  std::vector<WorkArea*> areas() const;

  // The current area (nullptr when none is open).
  WorkArea* current() const { return area(current_); }
  WorkArea* select(int number);
  WorkArea* select(std::string_view alias);

  // AreaResolver
  RecordSource* areaByAlias(std::string_view alias) override { return area(alias); }
  RecordSource* currentArea() override { return current(); }

  // Settings
  void setIndexOpener(IndexOpener opener) { indexOpener_ = std::move(opener); }
  bool hasIndexOpener() const { return static_cast<bool>(indexOpener_); }
  const IndexOpener& indexOpener() const { return indexOpener_; }
  // Deleted records are hidden in areas opened from now on (default true).
  void setHideDeletedByDefault(bool hide) { hideDeleted_ = hide; }
  bool hideDeletedByDefault() const { return hideDeleted_; }
  // commit() syncs the files to the disk (default true).
  void setHardCommit(bool on) { hardCommit_ = on; }
  bool hardCommit() const { return hardCommit_; }
  // Told (with the German message) when a table opens whose file or memo
  // file was cut short (Table::lengthProblem): the program logs it and asks
  // the clerk to call the administrator. The table opens all the same; what
  // is there can be read.
  void setDamageNotice(std::function<void(const std::string& problem)> notice) { damageNotice_ = std::move(notice); }

 private:
  std::string uniqueAlias(std::string alias) const;
  Status attachIndexes(WorkArea& area, const OpenOptions& options);

  Platform& platform_;
  std::vector<std::unique_ptr<WorkArea>> areas_;  // index = number - 1; empty slots are free
  int current_ = 0;
  IndexOpener indexOpener_;
  bool hideDeleted_ = true;
  bool hardCommit_ = true;
  std::function<void(const std::string&)> damageNotice_;
};

}  // namespace zev::xbase
