// Loads the pictures a layout names (BMP, PNG, JPEG logos) through the
// platform, relative to the layout's folder, once per file.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/Platform.h"
#include "base/Status.h"

class QImage;

namespace zev::report {

class ImageLoader {
 public:
  ImageLoader(Platform& platform, std::filesystem::path directory)
      : platform_(platform), directory_(std::move(directory)) {}
  // The picture; NotFound ("Bilddatei >x< fehlt.") or Corrupt when the file
  // is not a picture.
  Result<std::shared_ptr<const QImage>> load(const std::string& fileName);

 private:
  Platform& platform_;
  std::filesystem::path directory_;
  std::map<std::string, std::shared_ptr<const QImage>> cache_;
};

}  // namespace zev::report
