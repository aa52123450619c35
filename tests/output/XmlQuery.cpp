#include "XmlQuery.h"

#include <cstdio>

namespace zev::test {
namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string run(const std::string& command, int* rc) {
  std::string out;
  FILE* f = popen((command + " 2>&1").c_str(), "r");
  if (!f) return "<" + command + " nicht ausführbar>";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  *rc = pclose(f);
  return out;
}

}  // namespace

std::string xmlProblems(const std::filesystem::path& file) {
  int rc = 0;
  std::string out = run("xmllint --noout " + quoted(file.string()), &rc);
  return rc == 0 ? std::string() : out.empty() ? std::string("xmllint: Fehler") : out;
}

std::string xpathText(const std::filesystem::path& file, const std::string& expression) {
  int rc = 0;
  std::string out = run("xmllint --xpath " + quoted("string(" + expression + ")") + " " + quoted(file.string()), &rc);
  // xmllint ends its answer with a line break of its own.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace zev::test
