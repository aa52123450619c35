#include "letters/mailing/SendJournal.h"

#include <cstdio>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"

namespace zev::mailing {
namespace {

namespace fs = std::filesystem;

// Line breaks would break the journal's lines.
std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

Status busy(std::string_view sender) {
  return Status::locked("Der Absender " + std::string(trim(sender)) +
                        " versendet gerade an einem anderen Arbeitsplatz.");
}

}  // namespace

fs::path SendJournal::pathFor(const fs::path& dataDir, std::string_view sender) {
  // FNV-1a of the address (any case): a file name without the address's
  // characters.
  uint32_t h = 2166136261u;
  for (char c : toLowerAscii(trim(sender))) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  char name[32];
  std::snprintf(name, sizeof name, "MAILSEND_%08X.JNL", h);
  return dataDir / name;
}

Result<std::unique_ptr<SendJournal>> SendJournal::begin(Platform& platform, const fs::path& dataDir,
                                                        std::string_view sender) {
  const fs::path p = pathFor(dataDir, sender);
  auto f = platform.exists(p) ? platform.open(p, OpenMode::ReadWrite) : platform.open(p, OpenMode::CreateNew);
  if (!f && f.status().code() == StatusCode::Exists) f = platform.open(p, OpenMode::ReadWrite);
  if (!f) return f.status();
  if (!(*f)->shareLock(LockKind::Exclusive).isOk()) return busy(sender);
  auto size = (*f)->size();
  if (!size) return size.status();
  return std::unique_ptr<SendJournal>(new SendJournal(std::move(*f), *size));
}

Result<std::map<uint32_t, SendJournal::Outcome>> SendJournal::read(Platform& platform, const fs::path& dataDir,
                                                                    std::string_view sender) {
  std::map<uint32_t, Outcome> out;
  const fs::path p = pathFor(dataDir, sender);
  if (!platform.exists(p)) return out;
  auto f = platform.open(p, OpenMode::ReadOnly);
  if (!f) return f.status();
  if (!(*f)->shareLock(LockKind::Exclusive).isOk()) return busy(sender);
  auto size = (*f)->size();
  if (!size) return size.status();
  std::string bytes(*size, '\0');
  size_t got = 0;
  ZEV_RETURN_IF_ERROR((*f)->read(0, bytes.data(), bytes.size(), &got));
  bytes.resize(got);
  // "S <rec> <address>" and "E <rec> <address>\t<status>"; a last line
  // cut short by the crash is ignored (its message counts as on its way).
  size_t at = 0;
  while (at < bytes.size()) {
    size_t nl = bytes.find('\n', at);
    if (nl == std::string::npos) break;
    std::string_view line(bytes.data() + at, nl - at);
    at = nl + 1;
    if (line.size() < 4 || line[1] != ' ') continue;
    size_t blank = line.find(' ', 2);
    if (blank == std::string_view::npos) continue;
    uint32_t rec = static_cast<uint32_t>(leadingInteger(line.substr(2, blank - 2)));
    std::string_view rest = line.substr(blank + 1);
    if (line[0] == 'S') {
      out[rec] = {std::string(rest), kStatusUncertain};
    } else if (line[0] == 'E') {
      size_t tab = rest.find('\t');
      if (tab == std::string_view::npos) continue;
      out[rec] = {std::string(rest.substr(0, tab)), std::string(rest.substr(tab + 1))};
    }
  }
  return out;
}

Status SendJournal::remove(Platform& platform, const fs::path& dataDir, std::string_view sender) {
  const fs::path p = pathFor(dataDir, sender);
  if (!platform.exists(p)) return Status::ok();
  return platform.remove(p);
}

Status SendJournal::append(const std::string& line) {
  ZEV_RETURN_IF_ERROR(file_->write(end_, line.data(), line.size()));
  end_ += line.size();
  return file_->sync();
}

Status SendJournal::starting(const MailRecipient& r) {
  return append("S " + std::to_string(r.recNo) + " " + oneLine(r.address) + "\n");
}

Status SendJournal::finished(const MailRecipient& r) {
  return append("E " + std::to_string(r.recNo) + " " + oneLine(r.address) + "\t" + oneLine(r.status) + "\n");
}

}  // namespace zev::mailing
