// Reading what the program wrote: a file's bytes as one text, and how often
// a text occurs in it.
#pragma once

#include <filesystem>
#include <string>

namespace zev::test {

// The whole file, byte for byte; "" when it cannot be read.
std::string fileText(const std::filesystem::path& file);
// How often `what` occurs in `text` (occurrences do not overlap).
int countOf(const std::string& text, const std::string& what);

}  // namespace zev::test
