#include "data/TagBuilder.h"

#include "base/StringUtil.h"
#include "xbase/expr/KeyExpression.h"
#include "xbase/index/CdxFile.h"

namespace zev::data {

Status TagBuilder::proveKey(xbase::WorkArea& table, const std::string& key) {
  xbase::expr::CompileOptions o;
  o.sourceIsCp850 = true;
  o.platform = &session_.platform();
  o.resolver = &session_.env();
  auto compiled = xbase::expr::KeyExpression::compile(key, table, o);
  if (!compiled) return compiled.status();
  ZEV_RETURN_IF_ERROR(table.goTop());
  if (table.eof()) return Status::ok();
  xbase::expr::KeyValue v;
  return compiled->keyFor(table, v);
}

Result<std::vector<std::string>> TagBuilder::tagsOf(const std::filesystem::path& cdx) {
  xbase::idx::CdxOpenOptions o;
  o.shared = true;
  o.readOnly = true;
  auto file = xbase::idx::CdxFile::open(session_.platform(), cdx, o);
  if (!file) return file.status();
  std::vector<std::string> names;
  for (auto* t : (*file)->tags()) names.push_back(toUpperAscii(t->name()));
  return names;
}

Status TagBuilder::build(xbase::WorkArea& table, const TagRequest& request, const Progress& progress) {
  return Status::unsupported("Der Aufbau von Indizes ist in dieser Fassung noch nicht möglich (" +
                             request.indexFile.filename().string() + ", " + request.tag + ").");
}

}  // namespace zev::data
