// Runs the built zevdb as an administrator would and captures what it
// prints (stdout, and stderr when asked) and its exit code.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zev::test {

struct ToolResult {
  int exitCode = -1;
  std::string out;
};

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline ToolResult runZevdb(const std::vector<std::string>& args, bool withStderr = false) {
  std::string cmd = shellQuote(programPath("zevdb").string());
  for (const auto& a : args) cmd += " " + shellQuote(a);
  cmd += withStderr ? " 2>&1" : " 2>/dev/null";
  ToolResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace zev::test
