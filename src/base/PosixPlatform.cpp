// The real platform on Linux.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/Platform.h"
#include "base/StringUtil.h"

extern char** environ;

namespace zev {
namespace {

Status errnoStatus(int err, const std::string& what, const std::filesystem::path& p) {
  std::string text = what + " " + p.string() + ": " + std::strerror(err);
  switch (err) {
    case ENOENT: return Status::notFound(text);
    case EEXIST: return Status::exists(text);
    case ENOSPC:
    case EDQUOT: return Status::noSpace("Der Datenträger ist voll. " + text);
    case EAGAIN:
    case EACCES: return Status::locked(text);
    default: return Status::ioError(text);
  }
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::filesystem::path p) : fd_(fd), path_(std::move(p)) {}
  ~PosixFile() override { ::close(fd_); }

  Status read(uint64_t off, void* buf, size_t n, size_t* got) override {
    size_t done = 0;
    auto* out = static_cast<char*>(buf);
    while (done < n) {
      ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(off + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errnoStatus(errno, "Lesefehler in", path_);
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    *got = done;
    return Status::ok();
  }

  Status write(uint64_t off, const void* buf, size_t n) override {
    size_t done = 0;
    const auto* in = static_cast<const char*>(buf);
    while (done < n) {
      ssize_t r = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(off + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errnoStatus(errno, "Schreibfehler in", path_);
      }
      done += static_cast<size_t>(r);
    }
    return Status::ok();
  }

  Result<uint64_t> size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errnoStatus(errno, "Dateigröße unbekannt:", path_);
    return static_cast<uint64_t>(st.st_size);
  }

  Status truncate(uint64_t n) override {
    if (::ftruncate(fd_, static_cast<off_t>(n)) != 0) return errnoStatus(errno, "Kürzen fehlgeschlagen:", path_);
    return Status::ok();
  }

  Status sync() override {
    if (::fdatasync(fd_) != 0) return errnoStatus(errno, "Schreiben auf den Datenträger fehlgeschlagen:", path_);
    return Status::ok();
  }

  Status lock(uint64_t off, uint64_t len, LockKind kind, bool wait) override {
    struct flock fl {};
    fl.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(off);
    fl.l_len = static_cast<off_t>(len);
    for (;;) {
      if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return Status::ok();
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EACCES) return Status::locked("Sperre belegt: " + path_.string());
      return errnoStatus(errno, "Sperre nicht möglich:", path_);
    }
  }

  Status unlock(uint64_t off, uint64_t len) override {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(off);
    fl.l_len = static_cast<off_t>(len);
    if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) return errnoStatus(errno, "Entsperren nicht möglich:", path_);
    return Status::ok();
  }

  Status shareLock(LockKind kind) override {
    int op = (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    for (;;) {
      if (::flock(fd_, op) == 0) return Status::ok();
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return Status::shareConflict("Datei wird von einem anderen Prozess benutzt: " + path_.string());
      return errnoStatus(errno, "Dateisperre nicht möglich:", path_);
    }
  }

  const std::filesystem::path& path() const override { return path_; }

 private:
  int fd_;
  std::filesystem::path path_;
};

DateTime fromTimespec(const struct timespec& ts) {
  struct tm tmv;
  time_t t = ts.tv_sec;
  localtime_r(&t, &tmv);
  DateTime dt;
  dt.date = Date::fromYmd(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday);
  dt.secondsOfDay = tmv.tm_hour * 3600 + tmv.tm_min * 60 + std::min(tmv.tm_sec, 59);
  dt.millis = static_cast<int>(ts.tv_nsec / 1000000);
  return dt;
}

class PosixPlatform final : public Platform {
 public:
  Result<std::unique_ptr<File>> open(const std::filesystem::path& p, OpenMode mode) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::ReadOnly: flags |= O_RDONLY; break;
      case OpenMode::ReadWrite: flags |= O_RDWR; break;
      case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
      case OpenMode::CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int fd = ::open(p.c_str(), flags, 0666);
    if (fd < 0) return errnoStatus(errno, "Datei kann nicht geöffnet werden:", p);
    return std::unique_ptr<File>(new PosixFile(fd, p));
  }

  bool exists(const std::filesystem::path& p) override {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
  }

  Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return errnoStatus(errno, "Umbenennen nicht möglich:", from);
    return Status::ok();
  }

  Status remove(const std::filesystem::path& p) override {
    if (::unlink(p.c_str()) != 0) return errnoStatus(errno, "Löschen nicht möglich:", p);
    return Status::ok();
  }

  Status createDirectories(const std::filesystem::path& p) override {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) return Status::ioError("Verzeichnis kann nicht angelegt werden: " + p.string() + ": " + ec.message());
    return Status::ok();
  }

  Result<std::vector<std::string>> listDirectory(const std::filesystem::path& dir) override {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return errnoStatus(errno, "Verzeichnis kann nicht gelesen werden:", dir);
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(std::move(n));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }

  Status syncDirectory(const std::filesystem::path& dir) override {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errnoStatus(errno, "Verzeichnis kann nicht geöffnet werden:", dir);
    ::fsync(fd);
    ::close(fd);
    return Status::ok();
  }

  Result<DateTime> modificationTime(const std::filesystem::path& p) override {
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return errnoStatus(errno, "Datei nicht gefunden:", p);
    return fromTimespec(st.st_mtim);
  }

  Status copyPermissions(const std::filesystem::path& from, const std::filesystem::path& to) override {
    struct stat st;
    if (::stat(from.c_str(), &st) != 0) return errnoStatus(errno, "Datei nicht gefunden:", from);
    if (::chmod(to.c_str(), st.st_mode & 07777) != 0) return errnoStatus(errno, "Zugriffsrechte nicht übertragbar:", to);
    if (::chown(to.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0) {
      // Only allowed for the user's own groups; the rights alone must do then.
    }
    return Status::ok();
  }

  Status setPermissions(const std::filesystem::path& p, unsigned mode, const std::filesystem::path& groupOf) override {
    struct stat st;
    if (::stat(groupOf.c_str(), &st) != 0) return errnoStatus(errno, "Datei nicht gefunden:", groupOf);
    if (::chown(p.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0) {
      // Only allowed for the user's own groups; the file keeps the user's group.
    }
    if (::chmod(p.c_str(), static_cast<mode_t>(mode & 07777)) != 0)
      return errnoStatus(errno, "Zugriffsrechte nicht setzbar:", p);
    return Status::ok();
  }

  DateTime now() override {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return fromTimespec(ts);
  }

  int64_t monotonicMillis() override {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

  void sleepMillis(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  std::string userName() override {
    if (struct passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
    if (const char* u = std::getenv("USER")) return u;
    return "user";
  }

  std::string computerName() override {
    if (const char* c = std::getenv("ZEV_COMPUTER")) return c;
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
    return buf;
  }

  std::string environmentVariable(const std::string& name) override {
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
  }

  Result<int> startProcess(const std::filesystem::path& program, const ProcessOptions& o) override {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), o.args.begin(), o.args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (auto& [k, v] : o.environment) {
      std::string prefix = k + "=";
      env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }), env.end());
      env.push_back(prefix + v);
    }
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!o.workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&fa, o.workingDirectory.c_str());
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), &fa, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return errnoStatus(rc, "Programm kann nicht gestartet werden:", program);
    // A started program is collected as soon as it ends, whether anyone
    // waits for it or not, so none is left behind as a zombie; its exit
    // code is kept for waitProcess.
    {
      std::lock_guard<std::mutex> lock(children_.mutex);
      children_.running.insert(pid);
    }
    std::thread([c = &children_, pid] {
      int code = collect(pid);
      std::lock_guard<std::mutex> lock(c->mutex);
      c->running.erase(pid);
      c->ended[pid] = code;
      c->changed.notify_all();
    }).detach();
    return static_cast<int>(pid);
  }

  Result<int> waitProcess(int pid) override {
    {
      std::unique_lock<std::mutex> lock(children_.mutex);
      if (children_.running.count(pid) || children_.ended.count(pid)) {
        children_.changed.wait(lock, [&] { return children_.ended.count(pid) > 0; });
        int code = children_.ended[pid];
        children_.ended.erase(pid);
        if (code == kNotFound) return Status::ioError("Prozess " + std::to_string(pid) + " nicht gefunden");
        return code;
      }
    }
    int code = collect(pid);
    if (code == kNotFound) return Status::ioError("Prozess " + std::to_string(pid) + " nicht gefunden");
    return code;
  }

 private:
  static constexpr int kNotFound = -1000;
  // Waits for a child; its exit code (128 + signal when killed).
  static int collect(int pid) {
    int st = 0;
    for (;;) {
      if (::waitpid(pid, &st, 0) >= 0) break;
      if (errno != EINTR) return kNotFound;
    }
    if (WIFEXITED(st)) return WEXITSTATUS(st);
    if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
    return -1;
  }
  struct Children {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<int> running;
    std::map<int, int> ended;  // exit codes nobody has asked for yet
  };
  // Kept for the life of the program: a collecting thread may still end
  // while the program exits.
  Children& children_ = *new Children;
};

}  // namespace

Platform& Platform::system() {
  static PosixPlatform instance;
  return instance;
}

Status File::readExact(uint64_t off, void* buf, size_t n) {
  size_t got = 0;
  ZEV_RETURN_IF_ERROR(read(off, buf, n, &got));
  if (got != n) return Status::corrupt("Unerwartetes Dateiende in " + path().string());
  return Status::ok();
}

DateTime Platform::utcNow() {
  DateTime local = now();
  if (local.date.isEmpty()) return local;
  struct tm tmv {};
  tmv.tm_year = local.date.year() - 1900;
  tmv.tm_mon = local.date.month() - 1;
  tmv.tm_mday = local.date.day();
  tmv.tm_hour = local.hour();
  tmv.tm_min = local.minute();
  tmv.tm_sec = local.second();
  tmv.tm_isdst = -1;  // the rules of the date decide summer time
  time_t t = mktime(&tmv);
  struct tm utc {};
  gmtime_r(&t, &utc);
  DateTime out;
  out.date = Date::fromYmd(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  out.secondsOfDay = utc.tm_hour * 3600 + utc.tm_min * 60 + std::min(utc.tm_sec, 59);
  out.millis = local.millis;
  return out;
}

std::filesystem::path Platform::resolveCase(const std::filesystem::path& p) {
  if (exists(p)) return p;
  auto dir = p.parent_path();
  auto names = listDirectory(dir.empty() ? std::filesystem::path(".") : dir);
  if (!names) return p;
  std::string want = toUpperAscii(p.filename().string());
  for (const auto& n : *names)
    if (toUpperAscii(n) == want) return dir / n;
  return p;
}

}  // namespace zev
