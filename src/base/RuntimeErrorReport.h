// What the program-wide error handler does with a run-time error, as far as
// it needs no window: the decision, the trace text, the message for the user
// and the dump that goes in front of the error log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/RuntimeError.h"
#include "base/UserMessage.h"

namespace zev {

enum class ErrorDecision {
  ContinueWithZero,  // division by zero: the result is 0, no message
  Retry,             // a lock that may be tried again
  FailQuietly,       // a shared-file open or append lock: the network-error flag is set, the caller reports
  Fatal,             // message, dump, end with exit code 1
};

// A lock is retried at most this often before the error counts as fatal, so
// a lock that never comes free cannot hang the program.
inline constexpr int kMaxLockRetries = 100;

ErrorDecision decideRuntimeError(const RuntimeError& e);

// "Error DBFCDX/1001  Open error: MITGLIED.DBF Arguments: ([1] = Type: C Val: x) (DOS Error 32)"
std::string runtimeErrorText(const RuntimeError& e);
// "[1] = Type: C Val: abc [2] = Type: N Val: 5"
std::string errorArgumentsText(const std::vector<ErrorArgument>& args);
// "Error at ...: PROC(12) in Module:mod.prg", then "Called from: ..." per caller.
std::vector<std::string> callStackLines(const std::vector<CallPlace>& stack);
// Arguments as the dump writes values: text as it is, numbers trimmed, dates
// "dd.mm.yyyy", logical values ".T." or ".F.".
ErrorArgument textArgument(std::string_view value);
ErrorArgument numberArgument(const Decimal& value);
ErrorArgument dateArgument(Date value);
ErrorArgument logicalArgument(bool value);

// The message shown before the program ends.
UserMessage fatalErrorMessage();

// One open work area in the dump.
struct WorkAreaInfo {
  int number = 0;
  std::string alias;
  int64_t recno = 0;
  std::string filter;
  std::string relation;
  int order = 0;        // 0: no order set
  std::string tagName;
  std::string keyExpression;
};

// Everything the dump tells besides the error itself; the start-up code fills it.
struct DumpContext {
  std::string userId;       // the application's user id
  std::string networkUser;  // empty shows "??????"
  DateTime now;
  std::string application;  // program path
  std::optional<DateTime> applicationTime;
  std::string workstation;
  std::string availableMemory, currentDisk, currentDirectory, freeDiskSpace;
  std::string operatingSystem;
  std::vector<std::string> runtimeLines;  // three lines: version, build date, compiler; empty: this build's
  int currentArea = 0;
  std::vector<WorkAreaInfo> workAreas;
};

// The dump, lines ending with CR LF.
std::string runtimeErrorDump(const RuntimeError& e, const DumpContext& context);

}  // namespace zev
