// A run-time error that no routine handled, as the error handler receives it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zev {

// One level of the call stack.
struct CallPlace {
  std::string procedure;
  int line = 0;
  std::string module;
};

// One argument of the failed operation, already as text.
struct ErrorArgument {
  char type = 'U';  // C text, N number, D date, L logical, A array, O object, B block, U undefined
  std::string value;
};

enum class RuntimeErrorKind {
  Other,
  DivisionByZero,
  Lock,        // a record or file lock
  Open,        // opening a file
  AppendLock,  // the lock an append needs
};

struct RuntimeError {
  RuntimeErrorKind kind = RuntimeErrorKind::Other;
  std::string subsystem;       // e.g. "DBFCDX"; empty shows "???"
  std::optional<int> subCode;  // none shows "???"
  int severity = 2;            // above 1: an error, else a warning
  std::string description;
  std::string operation;
  std::string fileName;
  std::vector<ErrorArgument> arguments;
  std::optional<int> osCode;   // operating-system code (32 = sharing violation)
  bool canRetry = false;
  bool canDefault = false;
  int tries = 0;               // how often the operation has been retried already
  std::vector<CallPlace> callStack;  // innermost level first
};

}  // namespace zev
