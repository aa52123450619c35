#include "payments/statements/ZipMembers.h"

#include <zip.h>

#include <memory>

namespace zev::payments::statements {

bool ZipMembers::looksLikeZip(std::string_view bytes) {
  return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) || bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4);
}

Result<std::vector<ZipMember>> ZipMembers::read(std::string_view bytes, const std::string& archiveName,
                                                uint64_t maxMemberBytes, uint64_t maxTotalBytes) {
  auto damaged = [&](const std::string& why) {
    return Status::corrupt("Die ZIP-Datei " + archiveName + " ist beschädigt oder keine ZIP-Datei (" + why + ").");
  };
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    return damaged(why);
  }
  zip_t* raw = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!raw) {
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    zip_source_free(source);
    return damaged(why);
  }
  zip_error_fini(&error);
  std::unique_ptr<zip_t, void (*)(zip_t*)> archive(raw, [](zip_t* z) { zip_discard(z); });

  std::vector<ZipMember> members;
  uint64_t total = 0;
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
      return damaged(zip_strerror(archive.get()));
    std::string name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "Datei " + std::to_string(i + 1);
    if (!name.empty() && name.back() == '/') continue;
    const std::string where = "Die Datei " + name + " in der ZIP-Datei " + archiveName;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return Status::unsupported(where + " ist verschlüsselt.");
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maxMemberBytes)
      return Status::corrupt(where + " ist zu groß.");
    zip_file_t* f = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0);
    if (!f) return Status::corrupt(where + " lässt sich nicht lesen (" + zip_strerror(archive.get()) + ").");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(f, zip_fclose);
    ZipMember m;
    m.name = name;
    char buffer[65536];
    for (;;) {
      zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
      if (got < 0) return Status::corrupt(where + " ist beschädigt (" + zip_file_strerror(file.get()) + ").");
      if (got == 0) break;
      if (m.bytes.size() + static_cast<uint64_t>(got) > maxMemberBytes) return Status::corrupt(where + " ist zu groß.");
      total += static_cast<uint64_t>(got);
      if (total > maxTotalBytes)
        return Status::corrupt("Die Dateien der ZIP-Datei " + archiveName + " sind zusammen zu groß.");
      m.bytes.append(buffer, static_cast<size_t>(got));
    }
    members.push_back(std::move(m));
  }
  return members;
}

}  // namespace zev::payments::statements
