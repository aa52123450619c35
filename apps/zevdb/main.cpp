// zevdb: the administrator's table tool.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  std::fprintf(stderr, "Aufruf: zevdb info|dump|create TABELLE ...\n");
  return cmd.empty() ? 2 : 2;
}
