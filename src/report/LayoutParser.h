// Reads a layout file (docs/report-layouts.md) into a Layout. Every error
// names the file and the line in German:
// "Fehler im Layout >MITGLIST.RRW<, Zeile 12: Unbekannte Anweisung >fild<".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "base/Status.h"
#include "report/Layout.h"

namespace zev::report {

class LayoutParser {
 public:
  // Parses layout text. fileName appears in messages; directory is where the
  // layout's pictures are looked for.
  static Result<Layout> parse(std::string_view text, const std::string& fileName,
                              const std::filesystem::path& directory);
  // Reads and parses a layout file. The file is UTF-8; a file saved by a
  // Windows editor in its code page (CP1252) is read as such.
  static Result<Layout> parseFile(Platform& platform, const std::filesystem::path& path);
};

}  // namespace zev::report
