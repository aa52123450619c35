#include "mail/MailAttachment.h"

#include "base/FileIo.h"

namespace zev::mail {

Result<MailAttachment> MailAttachment::fromFile(Platform& platform, const std::filesystem::path& path) {
  if (!platform.exists(path)) return Status::notFound("Datei " + path.string() + " nicht gefunden.");
  auto bytes = readFileBytes(platform, path, kMaxBytes);
  if (!bytes) {
    if (bytes.status().code() == StatusCode::Corrupt)
      return Status::invalid("Datei " + path.string() + " ist zu groß für den Versand (höchstens " +
                             std::to_string(kMaxBytes >> 20) + " MB).");
    return bytes.status();
  }
  MailAttachment a;
  a.fileName = path.filename().string();
  a.bytes = std::move(*bytes);
  return a;
}

}  // namespace zev::mail
