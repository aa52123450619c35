#include "IndexOptions.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::tool {

std::vector<std::filesystem::path> indexFilesOption(const CommandLine& cl) {
  std::vector<std::filesystem::path> files;
  if (auto list = cl.option("index"))
    for (const auto& part : split(*list, ','))
      if (!trim(part).empty()) files.emplace_back(std::string(trim(part)));
  return files;
}

std::string describeOrder(const xbase::OrderSource& order) {
  std::string s = order.tagName();
  if (s.size() < 10) s.resize(10, ' ');
  s += "  " + cp850ToUtf8(order.keyExpression());
  if (!order.forExpression().empty()) s += "  FOR " + cp850ToUtf8(order.forExpression());
  if (order.isUnique()) s += "  UNIQUE";
  if (order.isDescending()) s += "  DESCENDING";
  return s;
}

xbase::IndexOnOptions orderAsIndexOn(const xbase::OrderSource& order) {
  xbase::IndexOnOptions o;
  o.tag = order.tagName();
  o.key = cp850ToUtf8(order.keyExpression());
  o.forCondition = cp850ToUtf8(order.forExpression());
  o.unique = order.isUnique();
  o.descending = order.isDescending();
  return o;
}

}  // namespace zev::tool
