#include "data/TagBuilder.h"

#include <atomic>

#include "base/StringUtil.h"
#include "xbase/IndexCommands.h"
#include "xbase/expr/KeyExpression.h"
#include "xbase/index/CdxFile.h"

namespace zev::data {

Status TagBuilder::proveKey(xbase::WorkArea& table, const std::string& key) {
  xbase::expr::CompileOptions o;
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
  std::atomic<bool> cancel{false};
  xbase::IndexOnOptions o;
  o.tag = request.tag;
  o.key = request.key;
  o.unique = request.unique;
  o.descending = request.descending;
  if (!request.compound) o.file = request.indexFile;
  o.progress = [&](uint64_t done, uint64_t total) {
    if (progress && !progress(done, total)) cancel = true;
  };
  o.cancel = &cancel;
  auto order = xbase::IndexCommands::indexOn(table, o);
  return order.isOk() ? Status::ok() : order.status();
}

}  // namespace zev::data
