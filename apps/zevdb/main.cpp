// zevdb: the administrator's table tool. Each command lives in its own file
// (Cmd*.cpp) and is registered in Commands.cpp.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"

int main(int argc, char** argv) {
  using namespace zev::tool;
  std::string name = argc > 1 ? argv[1] : "";
  for (const auto& cmd : commands()) {
    if (name != cmd.name) continue;
    // The kernel names the running program, wherever it was started from.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    CommandContext ctx{std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr,
                       zev::Platform::system(), ec ? std::filesystem::path() : self};
    return cmd.run(ctx);
  }
  if (!name.empty() && name != "--help" && name != "help") std::cerr << "zevdb: Unbekannter Befehl " << name << ".\n";
  std::cerr << "Aufruf:\n";
  for (const auto& cmd : commands()) std::cerr << "  zevdb " << cmd.usage << "\n";
  return kExitUsage;
}
