#include "output/ReportWindowRegistry.h"

#include <atomic>
#include <random>

#include "base/FileIo.h"
#include "base/StringUtil.h"

namespace zev::output {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntry = ".fenster";
constexpr const char* kRequest = ".schliessen";
constexpr const char* kPending = ".neu";
// The byte the holder keeps locked; beyond any title.
constexpr uint64_t kLockOffset = 1ull << 32;

std::string newId() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x%08x-%u", rd(), rd(), counter.fetch_add(1));
  return buf;
}

bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

ReportWindowRegistry::Registration::~Registration() {
  // Files left behind are tidied by the next look at the folder (an entry
  // whose preview no longer holds it).
  (void)platform_.remove(folder_ / (id_ + kRequest));
  (void)platform_.remove(folder_ / (id_ + kEntry));
  file_.reset();
}

bool ReportWindowRegistry::Registration::closeRequested() const {
  return platform_.exists(folder_ / (id_ + kRequest));
}

ReportWindowRegistry::ReportWindowRegistry(Platform& platform, fs::path folder)
    : platform_(platform), folder_(std::move(folder)) {}

fs::path ReportWindowRegistry::defaultFolder(Platform& platform) {
  std::string own = platform.environmentVariable("ZEV_REPORT_WINDOWS");
  if (!own.empty()) return own;
  std::string runtime = platform.environmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.empty()) return fs::path(runtime) / "zevreport";
  std::string tmp = platform.environmentVariable("TMPDIR");
  if (tmp.empty()) tmp = "/tmp";
  std::string user = platform.userName();
  if (user.empty()) user = "user";
  return fs::path(tmp) / ("zevreport-" + user);
}

Result<std::unique_ptr<ReportWindowRegistry::Registration>> ReportWindowRegistry::registerWindow(
    const std::string& title) {
  ZEV_RETURN_IF_ERROR(platform_.createDirectories(folder_));
  std::string id = newId();
  // The entry is made under another name and takes its own name only when
  // it is locked: a look at the open windows in between would take an
  // unlocked entry for one a preview left behind and remove it.
  const fs::path pending = folder_ / (id + kPending);
  auto file = platform_.open(pending, OpenMode::CreateNew);
  if (!file) return file.status();
  Status s = (*file)->lock(kLockOffset, 1, LockKind::Exclusive, false);
  if (s.isOk()) s = (*file)->write(0, title.data(), title.size());
  if (s.isOk()) s = platform_.rename(pending, folder_ / (id + kEntry));
  if (!s.isOk()) {
    file->reset();
    (void)platform_.remove(pending);
    return s;
  }
  return std::unique_ptr<Registration>(new Registration(platform_, folder_, id, std::move(*file)));
}

bool ReportWindowRegistry::isHeld(const fs::path& file) {
  auto f = platform_.open(file, OpenMode::ReadWrite);
  if (!f) return false;
  Status s = (*f)->lock(kLockOffset, 1, LockKind::Exclusive, false);
  if (s.code() == StatusCode::Locked) return true;
  if (s.isOk()) (void)(*f)->unlock(kLockOffset, 1);
  return false;
}

std::vector<ReportWindowRegistry::OpenWindow> ReportWindowRegistry::openWindows() {
  std::vector<OpenWindow> out;
  auto names = platform_.listDirectory(folder_);
  if (!names) return out;
  for (const auto& name : *names) {
    if (!endsWith(name, kEntry)) continue;
    fs::path file = folder_ / name;
    std::string id = name.substr(0, name.size() - std::string_view(kEntry).size());
    if (!isHeld(file)) {
      // A preview that ended without tidying up (what stays is tried again
      // at the next look).
      (void)platform_.remove(folder_ / (id + kRequest));
      (void)platform_.remove(file);
      continue;
    }
    auto title = readFileBytes(platform_, file, 4096);
    out.push_back({id, title ? *title : std::string()});
  }
  return out;
}

std::vector<ReportWindowRegistry::OpenWindow> ReportWindowRegistry::openWindows(const std::string& title) {
  std::vector<OpenWindow> out;
  std::string want(trim(title));
  for (auto& w : openWindows())
    if (std::string(trim(w.title)) == want) out.push_back(std::move(w));
  return out;
}

Status ReportWindowRegistry::requestClose(const std::string& id) {
  auto f = platform_.open(folder_ / (id + kRequest), OpenMode::CreateTruncate);
  return f.status();
}

}  // namespace zev::output
