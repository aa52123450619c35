// How a table is opened in a work area.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zev::xbase {

struct OpenOptions {
  // Exclusive use fails while anybody else has the table open; shared use
  // fails while somebody holds it exclusively (both with ShareConflict).
  bool exclusive = false;
  bool readOnly = false;
  // Alias of the work area; empty derives it from the file name (AliasName).
  std::string alias;
  // Open the structural CDX (table base name + ".CDX") when it exists.
  bool openStructuralIndex = true;
  // Further index files to attach (NTX files of older tables), in order.
  std::vector<std::filesystem::path> indexFiles;
};

}  // namespace zev::xbase
