// Runs the built zevdb as an administrator would and captures what it
// prints (stdout, and stderr when asked) and its exit code.
#pragma once

#include <string>
#include <vector>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace zev::test {

struct ToolResult {
  int exitCode = -1;
  std::string out;
};

inline ToolResult runZevdb(const std::vector<std::string>& args, bool withStderr = false) {
  std::string cmd = shellQuote(programPath("zevdb").string());
  for (const auto& a : args) cmd += " " + shellQuote(a);
  CommandRun r = runShell(cmd, withStderr);
  return {r.exitCode, std::move(r.output)};
}

}  // namespace zev::test
