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
  // A structural CDX that cannot be read (damaged) leaves the table open
  // without it, for reading only; WorkArea::indexProblem() says why. The
  // administrator's tools open tables so to show and rebuild them;
  // otherwise the open fails.
  bool withoutDamagedIndex = false;
  // Further index files to attach (NTX files of older tables), in order.
  std::vector<std::filesystem::path> indexFiles;
};

}  // namespace zev::xbase
