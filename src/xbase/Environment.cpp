#include "xbase/Environment.h"

#include <system_error>

#include "base/StringUtil.h"
#include "xbase/AliasName.h"

namespace zev::xbase {
namespace {

// How long an open waits for the append lock to compare the file lengths
// with the header (an append holds it for a moment only).
constexpr int kOpenCheckLockMillis = 250;

std::filesystem::path canonical(Platform& platform, const std::filesystem::path& p) {
  std::error_code ec;
  auto c = std::filesystem::weakly_canonical(platform.resolveCase(p), ec);
  return ec ? p : c;
}

}  // namespace

Environment::Environment(Platform& platform) : platform_(platform) {}

// Programs close their areas (closeAll) before and see the errors there; a
// destructor has nobody left to tell.
Environment::~Environment() { (void)closeAll(); }

std::string Environment::uniqueAlias(std::string alias) const {
  while (area(alias)) alias = AliasName::next(alias);
  return alias;
}

Result<WorkArea*> Environment::open(const std::filesystem::path& file, const OpenOptions& options) {
  std::string alias;
  if (!options.alias.empty()) {
    alias = toUpperAscii(trim(options.alias));
    if (area(alias)) return Status::exists("Der Alias " + alias + " ist schon vergeben.");
  }
  ZEV_ASSIGN_OR_RETURN(auto table, Table::open(platform_, file, options.exclusive, options.readOnly));
  // A check that cannot be made (the append lock stays busy) says nothing;
  // the table is opened all the same.
  auto lengthProblem = table->lengthProblem(kOpenCheckLockMillis);
  std::string problem = lengthProblem ? *lengthProblem : std::string();
  if (alias.empty()) alias = uniqueAlias(AliasName::fromFileName(table->path().filename().string()));

  size_t slot = 0;
  while (slot < areas_.size() && areas_[slot]) ++slot;
  if (slot == areas_.size()) areas_.emplace_back();
  int number = static_cast<int>(slot + 1);
  areas_[slot] = std::make_unique<WorkArea>(*this, number, alias, std::move(table));
  WorkArea* a = areas_[slot].get();
  Status s = attachIndexes(*a, options);
  if (s.isOk()) s = a->goTop();
  if (!s.isOk()) {
    ignoreCleanupError(a->close());
    areas_[slot].reset();
    return s;
  }
  current_ = number;
  if (!problem.empty()) {
    a->setFileProblem(problem);
    if (damageNotice_) damageNotice_(problem);
  }
  return a;
}

Status Environment::attachIndexes(WorkArea& area, const OpenOptions& options) {
  std::vector<std::pair<std::filesystem::path, bool>> files;
  if (options.openStructuralIndex) {
    auto cdx = area.path();
    cdx.replace_extension(".CDX");
    cdx = platform_.resolveCase(cdx);
    if (platform_.exists(cdx)) files.emplace_back(cdx, true);
  }
  for (const auto& f : options.indexFiles) {
    auto p = f.is_absolute() || f.has_parent_path() ? f : area.path().parent_path() / f;
    if (!p.has_extension()) p += ".NTX";
    p = platform_.resolveCase(p);
    if (!platform_.exists(p)) return Status::notFound("Die Indexdatei " + f.string() + " wurde nicht gefunden.");
    files.emplace_back(p, false);
  }
  for (const auto& [path, structural] : files) {
    if (!indexOpener_) {
      if (structural) {
        area.markIndexUnmaintained(path);
        continue;
      }
      return Status::unsupported("Die Indexdatei " + path.filename().string() + " kann nicht geöffnet werden.");
    }
    IndexOpenRequest request;
    request.file = path;
    request.area = &area;
    request.resolver = this;
    request.platform = &platform_;
    request.shared = !options.exclusive;
    request.readOnly = options.readOnly;
    request.structural = structural;
    request.records = &area.records();
    auto bag = indexOpener_(request);
    if (!bag && structural && options.withoutDamagedIndex &&
        (bag.status().code() == StatusCode::Corrupt || bag.status().code() == StatusCode::Unsupported)) {
      area.markIndexUnmaintained(path, bag.status().message());
      continue;
    }
    if (!bag) return bag.status();
    ZEV_RETURN_IF_ERROR(area.attachIndex(std::move(bag).value()));
  }
  return Status::ok();
}

Status Environment::createTable(const std::filesystem::path& table, const std::vector<FieldDef>& fields,
                                const CreateOptions& options) {
  return Table::create(platform_, table, fields, options);
}

Status Environment::close(WorkArea* area) {
  if (!area) return Status::ok();
  size_t slot = static_cast<size_t>(area->number() - 1);
  if (slot >= areas_.size() || areas_[slot].get() != area) return Status::invalid("Unbekannter Arbeitsbereich.");
  Status s = area->close();
  areas_[slot].reset();
  if (current_ == static_cast<int>(slot + 1)) current_ = 0;
  while (!areas_.empty() && !areas_.back()) areas_.pop_back();
  return s;
}

Status Environment::closeAll() {
  Status result;
  for (auto& a : areas_) {
    if (!a) continue;
    Status s = a->close();
    if (result.isOk()) result = s;
    a.reset();
  }
  areas_.clear();
  current_ = 0;
  return result;
}

WorkArea* Environment::area(int number) const {
  if (number < 1 || static_cast<size_t>(number) > areas_.size()) return nullptr;
  return areas_[static_cast<size_t>(number - 1)].get();
}

WorkArea* Environment::area(std::string_view alias) const {
  std::string_view want = trim(alias);
  for (const auto& a : areas_)
    if (a && equalsIgnoreCase(a->alias(), want)) return a.get();
  return nullptr;
}

WorkArea* Environment::findByFile(const std::filesystem::path& table) const {
  Platform& platform = platform_;
  auto want = table;
  if (!want.has_extension() && !platform.exists(platform.resolveCase(want))) want += ".DBF";
  want = canonical(platform, want);
  for (const auto& a : areas_)
    if (a && canonical(platform, a->path()) == want) return a.get();
  return nullptr;
}

std::vector<WorkArea*> Environment::areas() const {
  std::vector<WorkArea*> out;
  for (const auto& a : areas_)
    if (a) out.push_back(a.get());
  return out;
}

WorkArea* Environment::select(int number) {
  if (area(number)) current_ = number;
  return area(number);
}

WorkArea* Environment::select(std::string_view alias) {
  WorkArea* a = area(alias);
  if (a) current_ = a->number();
  return a;
}

}  // namespace zev::xbase
