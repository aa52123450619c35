// Runs a shell command the way the tests read results with outside tools
// (pdftotext, xmllint, python3, the built programs): its exit code and what
// it printed.
#pragma once

#include <string>

namespace zev::test {

struct CommandRun {
  int exitCode = -1;  // -1: could not be started or did not end by itself
  std::string output;
};

// The text quoted for the shell ('…', inner quotes escaped).
std::string shellQuote(const std::string& text);

// Runs the command through the shell; its error output joins what it prints
// unless `withErrors` is false (then it is dropped).
CommandRun runShell(const std::string& command, bool withErrors = true);

// Runs the command (error output joined) and returns what it printed; fails
// the test when it cannot be started or ends with an exit code other than 0.
std::string commandOutput(const std::string& command);

}  // namespace zev::test
