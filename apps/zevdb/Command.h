// What every zevdb command gets: its arguments (after the command name), the
// output streams and the platform. A command returns the process exit code:
// 0 done, 1 failed (message on stderr), 2 wrong call.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/Platform.h"

namespace zev::tool {

struct CommandContext {
  std::vector<std::string> args;
  std::ostream& out;
  std::ostream& err;
  Platform& platform;
  // The running zevdb (an installation finds its data-set template from it).
  std::filesystem::path programFile = {};
};

using CommandFunction = int (*)(CommandContext& ctx);

struct Command {
  const char* name;
  CommandFunction run;
  const char* usage;    // one line, German
};

// The registered commands (Commands.cpp); a new command is one line there
// and one file of its own.
const std::vector<Command>& commands();

// Exit codes
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace zev::tool
