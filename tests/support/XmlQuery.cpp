#include "support/XmlQuery.h"

#include "support/CommandRun.h"

namespace zev::test {

std::string xmlProblems(const std::filesystem::path& file) {
  CommandRun r = runShell("xmllint --noout " + shellQuote(file.string()));
  return r.exitCode == 0 ? std::string() : r.output.empty() ? std::string("xmllint: Fehler") : r.output;
}

std::string xpathText(const std::filesystem::path& file, const std::string& expression) {
  std::string out =
      runShell("xmllint --xpath " + shellQuote("string(" + expression + ")") + " " + shellQuote(file.string())).output;
  // xmllint ends its answer with a line break of its own.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace zev::test
