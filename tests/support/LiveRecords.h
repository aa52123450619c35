// The records of a table that are not deleted, as another program reads
// them from the file: record number and the text of one field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace zev::test {

std::map<uint32_t, std::string> liveRecords(const std::filesystem::path& file, const std::string& field);

}  // namespace zev::test
