// Errors as values: every fallible engine call returns a Status or a Result<T>.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zev {

enum class StatusCode {
  Ok = 0,
  NotFound,        // file, table, field, key not found
  IoError,         // the operating system refused a read or write
  Corrupt,         // a file does not have the layout it claims
  Locked,          // a lock is held by someone else (never waited for)
  ShareConflict,   // open mode conflicts with another opener (shared vs exclusive)
  InvalidArgument, // the caller passed something unusable
  Unsupported,     // valid, but not handled by this program
  Cancelled,       // the user stopped the run
  Exists,          // something to be created is already there
  NoSpace,         // the disk is full
};

// A result code with a message in the system's own (German) words. The
// message is UTF-8 and names the file or object involved where there is one.
// A Status must not be dropped silently: handle it, or hand it to
// ignoreCleanupError (or cast it to void) with a comment saying why.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(StatusCode code, std::string message) : code_(code), message_(std::move(message)) {}

  static Status ok() { return {}; }
  static Status notFound(std::string m) { return {StatusCode::NotFound, std::move(m)}; }
  static Status ioError(std::string m) { return {StatusCode::IoError, std::move(m)}; }
  static Status corrupt(std::string m) { return {StatusCode::Corrupt, std::move(m)}; }
  static Status locked(std::string m) { return {StatusCode::Locked, std::move(m)}; }
  static Status shareConflict(std::string m) { return {StatusCode::ShareConflict, std::move(m)}; }
  static Status invalid(std::string m) { return {StatusCode::InvalidArgument, std::move(m)}; }
  static Status unsupported(std::string m) { return {StatusCode::Unsupported, std::move(m)}; }
  static Status cancelled(std::string m) { return {StatusCode::Cancelled, std::move(m)}; }
  static Status exists(std::string m) { return {StatusCode::Exists, std::move(m)}; }
  static Status noSpace(std::string m) { return {StatusCode::NoSpace, std::move(m)}; }

  bool isOk() const { return code_ == StatusCode::Ok; }
  explicit operator bool() const { return isOk(); }
  StatusCode code() const { return code_; }
  const std::string& message() const { return message_; }

  // Prefixes the message with context, e.g. the file name.
  Status withContext(const std::string& context) const {
    if (isOk()) return *this;
    return {code_, context + ": " + message_};
  }

 private:
  StatusCode code_ = StatusCode::Ok;
  std::string message_;
};

// Either a value or the Status that explains why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}            // NOLINT(implicit)
  Result(Status status) : v_(std::move(status)) { assert(!std::get<Status>(v_).isOk()); }  // NOLINT

  bool isOk() const { return v_.index() == 0; }
  explicit operator bool() const { return isOk(); }

  T& value() & { assert(isOk()); return std::get<0>(v_); }
  const T& value() const& { assert(isOk()); return std::get<0>(v_); }
  T&& value() && { assert(isOk()); return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Status& status() const {
    static const Status okStatus;
    return isOk() ? okStatus : std::get<1>(v_);
  }
  T valueOr(T fallback) const { return isOk() ? std::get<0>(v_) : std::move(fallback); }

 private:
  std::variant<T, Status> v_;
};

}  // namespace zev

// Early return of a failed Status or Result from a function returning Status/Result.
//   ZEV_RETURN_IF_ERROR(file.sync());
#define ZEV_RETURN_IF_ERROR(expr)                  \
  do {                                             \
    auto&& zev_status_ = (expr);                   \
    if (!zev_status_.isOk()) return ::zev::detail::statusOf(zev_status_); \
  } while (0)

// Takes the value of a Result into a variable, or returns its Status:
//   ZEV_ASSIGN_OR_RETURN(uint64_t size, file.size());
//   ZEV_ASSIGN_OR_RETURN(auto table, Table::open(platform, path, false, true));
#define ZEV_ASSIGN_OR_RETURN(lhs, expr) ZEV_ASSIGN_OR_RETURN_IMPL_(ZEV_CONCAT_(zev_result_, __LINE__), lhs, expr)
#define ZEV_ASSIGN_OR_RETURN_IMPL_(tmp, lhs, expr) \
  auto tmp = (expr);                               \
  if (!tmp.isOk()) return tmp.status();            \
  lhs = std::move(tmp).value()
#define ZEV_CONCAT_(a, b) ZEV_CONCAT_INNER_(a, b)
#define ZEV_CONCAT_INNER_(a, b) a##b

namespace zev {

// A clean-up step on a path that already failed (removing a temporary file,
// cutting back a half-written end, releasing a lock on the way out): its own
// failure must not hide the error that made it necessary, and there is
// nothing further to do about it.
inline void ignoreCleanupError(const Status&) {}
template <class T>
void ignoreCleanupError(const Result<T>&) {}

}  // namespace zev

namespace zev::detail {
inline const Status& statusOf(const Status& s) { return s; }
template <class T>
const Status& statusOf(const Result<T>& r) { return r.status(); }
}  // namespace zev::detail
