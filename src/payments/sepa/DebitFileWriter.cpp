#include "payments/sepa/DebitFileWriter.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "base/StringUtil.h"
#include "payments/sepa/DirectDebitXmlWriter.h"

namespace zev::payments::sepa {
namespace {

constexpr size_t kBufferSize = 1 << 20;
constexpr const char* kNotCreated = "Datei für Lastschriften wurde nicht erstellt!";

std::filesystem::path tempPath(const std::filesystem::path& path) {
  std::filesystem::path t = path;
  t += ".tmp";
  return t;
}

// Streams the document into a new file through the platform, in pieces of
// one megabyte, and flushes it to disk.
Status writeTemp(Platform& platform, const std::filesystem::path& temp, const DirectDebitDocument& document) {
  auto file = platform.open(temp, OpenMode::CreateTruncate);
  if (!file) return file.status();
  std::string buffer;
  buffer.reserve(kBufferSize);
  uint64_t offset = 0;
  auto flush = [&]() -> Status {
    if (buffer.empty()) return Status::ok();
    Status s = (*file)->write(offset, buffer.data(), buffer.size());
    offset += buffer.size();
    buffer.clear();
    return s;
  };
  Status s = writeDirectDebitXml(document, [&](std::string_view bytes) -> Status {
    buffer.append(bytes);
    return buffer.size() >= kBufferSize ? flush() : Status::ok();
  });
  if (s) s = flush();
  if (s) s = (*file)->sync();
  return s;
}

Status failed(const Status& s, const std::filesystem::path& path) {
  std::string file = ">" + path.string() + "<";
  if (s.code() == StatusCode::NoSpace)
    return Status::noSpace("Der Datenträger ist voll: die SEPA-Datei " + file +
                           " konnte nicht geschrieben werden. " + kNotCreated);
  return {s.code(), "Die SEPA-Datei " + file + " konnte nicht geschrieben werden: " + s.message() + "\n" + kNotCreated};
}

// Renames the temporary files over their names. When one cannot be renamed
// (another program holds the file open), the files renamed before it are
// removed as well, so that no part of the set is left to be sent alone.
Status publish(Platform& platform, const std::vector<std::filesystem::path>& paths) {
  for (size_t i = 0; i < paths.size(); ++i) {
    std::filesystem::path temp = tempPath(paths[i]);
    Status s = Status::ok();
    if (platform.exists(paths[i])) s = platform.copyPermissions(paths[i], temp);
    if (s) s = platform.rename(temp, paths[i]);
    if (!s) {
      for (size_t k = 0; k < i; ++k) (void)platform.remove(paths[k]);
      for (size_t k = i; k < paths.size(); ++k) (void)platform.remove(tempPath(paths[k]));
      return failed(s, paths[i]);
    }
  }
  std::set<std::filesystem::path> dirs;
  for (const auto& p : paths) dirs.insert(p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path());
  for (const auto& d : dirs) (void)platform.syncDirectory(d);
  return Status::ok();
}

bool twoDigits(std::string_view s) {
  return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1]));
}

// Whether a file name (in upper case) is one the writer gives for the
// entered name: "STEM.XML", "STEM_01.XML", "STEM_RCUR.XML", "STEM_RCUR_01.XML".
bool isDebitFileName(std::string_view name, std::string_view stem) {
  if (name.size() < stem.size() + 4 || name.substr(0, stem.size()) != stem ||
      name.substr(name.size() - 4) != ".XML")
    return false;
  std::string_view mid = name.substr(stem.size(), name.size() - stem.size() - 4);
  if (mid.empty()) return true;
  if (mid[0] != '_') return false;
  mid.remove_prefix(1);
  if (twoDigits(mid)) return true;
  for (std::string_view code : {"RCUR", "OOFF", "FNAL", "FRST"}) {
    if (mid.substr(0, 4) != code) continue;
    std::string_view rest = mid.substr(4);
    return rest.empty() || (rest[0] == '_' && twoDigits(rest.substr(1)));
  }
  return false;
}

// Files beside those written whose names the writer gives for the same
// entered name, but that this run did not write.
std::vector<std::filesystem::path> olderFiles(Platform& platform, const DebitFilePlan& plan) {
  std::vector<std::filesystem::path> out;
  std::filesystem::path dir = plan.fileName.parent_path();
  std::string stem = toUpperAscii(plan.fileName.filename().string());
  if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".XML") == 0) stem.resize(stem.size() - 4);
  auto names = platform.listDirectory(dir.empty() ? std::filesystem::path(".") : dir);
  if (!names) return out;
  std::set<std::string> written;
  for (const auto& f : plan.files) written.insert(f.path.filename().string());
  for (const auto& n : *names)
    if (!written.count(n) && isDebitFileName(toUpperAscii(n), stem)) out.push_back(dir / n);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

Result<WrittenDebitFiles> writeDebitFiles(Platform& platform, const DebitFilePlan& plan) {
  auto problems = checkDebitFilePlan(plan);
  if (!problems.empty()) return Status::invalid(std::string(kNotCreated) + "\n" + problemText(problems));
  if (plan.files.empty()) return Status::invalid(kNotCreated);

  std::vector<std::filesystem::path> paths;
  for (const auto& file : plan.files) {
    Status s = writeTemp(platform, tempPath(file.path), file.document);
    if (!s) {
      (void)platform.remove(tempPath(file.path));
      for (const auto& p : paths) (void)platform.remove(tempPath(p));
      return failed(s, file.path);
    }
    paths.push_back(file.path);
  }
  ZEV_RETURN_IF_ERROR(publish(platform, paths));

  WrittenDebitFiles out;
  out.files = paths;
  for (const auto& file : plan.files) {
    out.transactions += file.document.transactionCount();
    out.total += file.document.total();
  }
  out.olderFiles = olderFiles(platform, plan);
  return out;
}

Status writeDirectDebitFile(Platform& platform, const std::filesystem::path& path, const DirectDebitDocument& document) {
  Status s = writeTemp(platform, tempPath(path), document);
  if (!s) {
    (void)platform.remove(tempPath(path));
    return failed(s, path);
  }
  return publish(platform, {path});
}

}  // namespace zev::payments::sepa
