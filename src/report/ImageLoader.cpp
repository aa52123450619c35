#include "report/ImageLoader.h"

#include <QImage>

#include "base/FileIo.h"
#include "base/StringUtil.h"

namespace zev::report {

Result<std::shared_ptr<const QImage>> ImageLoader::load(const std::string& name) {
  std::string file(trim(name));
  // Names written on Windows use backslashes.
  for (char& c : file)
    if (c == '\\') c = '/';
  if (auto it = cache_.find(file); it != cache_.end()) return it->second;
  std::filesystem::path p(file);
  if (p.is_relative()) p = directory_ / p;
  p = platform_.resolveCase(p);
  auto bytes = readFileBytes(platform_, p, 32u << 20);
  if (!bytes.isOk()) {
    if (bytes.status().code() == StatusCode::NotFound) return Status::notFound("Bilddatei >" + file + "< fehlt.");
    return Status(bytes.status().code(), "Bilddatei >" + file + "< kann nicht gelesen werden: " + bytes.status().message());
  }
  auto image = std::make_shared<QImage>();
  if (!image->loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size())) ||
      image->isNull())
    return Status::corrupt("Bilddatei >" + file + "< ist kein lesbares Bild.");
  std::shared_ptr<const QImage> shared = image;
  cache_[file] = shared;
  return shared;
}

}  // namespace zev::report
