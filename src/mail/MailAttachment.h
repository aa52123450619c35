// A file sent with a message: its name as the recipient sees it, its content
// type and its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Platform.h"

namespace zev::mail {

struct MailAttachment {
  std::string fileName;     // UTF-8, without folder
  std::string contentType;  // empty: chosen by the file name's ending
  std::string bytes;

  // Largest file that is attached (providers refuse far smaller messages).
  static constexpr uint64_t kMaxBytes = 50u << 20;

  // Reads a file to attach; a missing file gives "Datei <name> nicht gefunden.".
  static Result<MailAttachment> fromFile(Platform& platform, const std::filesystem::path& path);
};

}  // namespace zev::mail
