#include "CatalogueTags.h"

#include "base/StringUtil.h"
#include "data/IndexCatalogue.h"
#include "xbase/Environment.h"

namespace zev::tool {

Result<std::optional<CatalogueTags>> catalogueTagsFor(Platform& platform, const std::filesystem::path& table) {
  CatalogueTags found;
  found.catalogue = platform.resolveCase(table.parent_path() / "INDEX.DBF");
  if (!platform.exists(found.catalogue)) return std::optional<CatalogueTags>();
  xbase::Environment env(platform);
  xbase::OpenOptions o;
  o.readOnly = true;
  o.openStructuralIndex = false;
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * area, env.open(found.catalogue, o));
  auto catalogue = data::IndexCatalogue::read(*area);
  if (!catalogue) return catalogue.status().withContext(found.catalogue.filename().string());
  const std::string name = data::IndexCatalogue::tableOf(table.stem().string());
  for (const auto& e : catalogue->entries()) {
    if (e.table != name || e.indexFile.empty() || e.rdd == "DBFNTX") continue;
    xbase::IndexOnOptions t;
    t.tag = e.indexFile;
    t.key = e.key;
    t.unique = e.unique;
    t.descending = e.descending;
    found.tags.push_back(std::move(t));
  }
  if (found.tags.empty()) return std::optional<CatalogueTags>();
  return std::optional<CatalogueTags>(std::move(found));
}

}  // namespace zev::tool
