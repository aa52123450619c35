#include "base/ErrorLog.h"

#include "base/FileIo.h"
#include "base/LockFile.h"
#include "base/StringUtil.h"

namespace zev {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string dateTimeText(const DateTime& t) { return t.date.toGerman() + " " + t.timeText(); }

}  // namespace

ErrorLog::ErrorLog(Platform& platform, ErrorLogOptions options)
    : platform_(platform), options_(std::move(options)), user_(platform.userName()) {}

std::string ErrorLog::detailOf(std::initializer_list<std::string_view> values) {
  std::string out;
  for (auto v : values) {
    if (!out.empty()) out += ", ";
    out += v;
  }
  return out;
}

std::string ErrorLog::header() {
  auto exeTime = platform_.modificationTime(options_.executable);
  return "Programmereignis am: " + dateTimeText(platform_.now()) + " in " + options_.executable.string() + " vom " +
         (exeTime ? dateTimeText(*exeTime) : std::string("unbekannt")) + " User: " + user_;
}

std::string ErrorLog::formatEntry(std::string_view text, std::string_view detail) {
  std::string e = "*** " + header() + " ***";
  e += kCrLf;
  e += "Beschreibung: ";
  e += text;
  e += " , ";
  e += detail;
  e += kCrLf;
  e += std::string(68, '-');
  e += kCrLf;
  e += kCrLf;
  return e;
}

Status ErrorLog::prependTo(const std::filesystem::path& file, std::string_view block) {
  // Held until the entry is in place.
  ZEV_ASSIGN_OR_RETURN(LockFile lock, LockFile::acquire(platform_, file, options_.lockTimeoutMs));
  auto old = readFileBytes(platform_, file);
  if (!old && old.status().code() != StatusCode::NotFound) return old.status();
  std::string bytes(block);
  if (old) bytes += *old;
  // "_error.txt" for Error.txt, "_error.log" for the fallback file.
  auto temp = file.parent_path() / ("_" + toLowerAscii(file.filename().string()));
  return replaceFile(platform_, file, temp, bytes);
}

ErrorLogOutcome ErrorLog::write(std::string_view block) {
  ErrorLogOutcome out;
  out.problem = prependTo(options_.logFile, block);
  if (out.problem) {
    out.where = ErrorLogOutcome::Where::Log;
    out.file = options_.logFile;
    return out;
  }
  if (prependTo(options_.fallbackFile, block)) {
    out.where = ErrorLogOutcome::Where::Fallback;
    out.file = options_.fallbackFile;
    return out;
  }
  out.where = ErrorLogOutcome::Where::Nowhere;
  return out;
}

ErrorLogOutcome ErrorLog::log(std::string_view text, std::string_view detail) {
  std::lock_guard<std::mutex> g(mutex_);
  std::string key = std::string(text) + '\0' + std::string(detail);
  if (!logged_.insert(key).second) {
    ErrorLogOutcome out;
    out.where = ErrorLogOutcome::Where::AlreadyLogged;
    return out;
  }
  ErrorLogOutcome out = write(formatEntry(text, detail));
  if (out.where == ErrorLogOutcome::Where::Nowhere) {
    UserMessage m;
    m.title = "Fehler";
    m.icon = MessageIcon::Exclamation;
    m.text = "Fehler, beim Versuch einer Fehlerprotokollierung\rPlattenzugriffsproblem?\rDies sollte protokolliert werden:\r" +
             header() + "\rBeschreibung: " + std::string(text) + " , " + std::string(detail);
    out.message = std::move(m);
  }
  return out;
}

ErrorLogOutcome ErrorLog::prepend(std::string_view block) {
  std::lock_guard<std::mutex> g(mutex_);
  return write(block);
}

}  // namespace zev
