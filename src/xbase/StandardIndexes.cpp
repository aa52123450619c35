#include "xbase/StandardIndexes.h"

#include "base/StringUtil.h"
#include "xbase/ExpressionKeySource.h"
#include "xbase/index/IndexFileBag.h"

namespace zev::xbase {

bool StandardIndexes::isCompound(const std::filesystem::path& file) {
  std::string ext = toUpperAscii(file.extension().string());
  return ext == ".CDX" || ext == ".IDX";
}

idx::KeySourceFactory StandardIndexes::keySources(const IndexOpenRequest& request) {
  KeyContext context;
  context.area = request.area;
  context.resolver = request.resolver;
  context.platform = request.platform;
  return [context](const idx::OrderDescription& order) -> Result<std::unique_ptr<idx::KeySource>> {
    ZEV_ASSIGN_OR_RETURN(auto source, ExpressionKeySource::forOrder(order, context));
    return std::unique_ptr<idx::KeySource>(std::move(source));
  };
}

IndexOpener StandardIndexes::opener(idx::Collation collation) {
  return [collation](const IndexOpenRequest& request) -> Result<std::unique_ptr<IndexBag>> {
    auto keys = keySources(request);
    auto bag = isCompound(request.file) ? idx::IndexFileBag::openCdx(request, keys, collation)
                                        : idx::IndexFileBag::openNtx(request, keys, collation);
    if (!bag) return bag.status();
    return std::unique_ptr<IndexBag>(std::move(bag).value());
  };
}

void StandardIndexes::install(Environment& env, idx::Collation collation) { env.setIndexOpener(opener(collation)); }

}  // namespace zev::xbase
