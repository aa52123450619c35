// The files inside a ZIP archive, read with libzip from bytes already in
// memory (banks deliver a day's or a month's statements as a ZIP of one
// file per day). Folders are skipped; each member's CRC is checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace zev::payments::statements {

struct ZipMember {
  std::string name;   // path inside the archive, UTF-8
  std::string bytes;
};

class ZipMembers {
 public:
  // True when the bytes begin with a ZIP signature.
  static bool looksLikeZip(std::string_view bytes);

  // Every file of the archive in archive order. A damaged archive, an
  // encrypted member, one larger than maxMemberBytes unpacked or members
  // larger than maxTotalBytes together are refused with a message naming
  // the archive (and the member).
  static Result<std::vector<ZipMember>> read(std::string_view bytes, const std::string& archiveName,
                                             uint64_t maxMemberBytes = 64u << 20, uint64_t maxTotalBytes = 256u << 20);
};

}  // namespace zev::payments::statements
