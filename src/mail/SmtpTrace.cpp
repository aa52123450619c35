#include "mail/SmtpTrace.h"

#include <fmt/format.h>

#include "base/StringUtil.h"

namespace zev::mail {

Result<std::unique_ptr<SmtpTrace>> SmtpTrace::create(Platform& platform, const std::filesystem::path& folder) {
  std::string base = "sendmail";
  Status last;
  for (int round = 0; round < 20; ++round) {
    for (int counter = round == 0 ? 0 : 1; counter <= 9999; ++counter) {
      std::string name = counter == 0 ? base + ".log" : fmt::format("{}{:04}.log", base, counter);
      std::filesystem::path p = folder / name;
      if (platform.exists(p)) continue;
      auto file = platform.open(p, OpenMode::CreateNew);
      if (file) return std::unique_ptr<SmtpTrace>(new SmtpTrace(platform, std::move(*file), p));
      if (file.status().code() != StatusCode::Exists) {
        return Status::ioError("Die Protokolldatei " + p.string() +
                               " kann nicht angelegt werden: " + file.status().message());
      }
    }
    ++base[7];
  }
  return Status::ioError("Im Ordner " + folder.string() + " ist kein Name für eine Protokolldatei mehr frei.");
}

Status SmtpTrace::removeLogs(Platform& platform, const std::filesystem::path& folder) {
  auto names = platform.listDirectory(folder);
  ZEV_RETURN_IF_ERROR(names);
  for (const std::string& name : *names) {
    std::string lower = toLowerAscii(name);
    if (lower.starts_with("sendmail") && lower.ends_with(".log")) ZEV_RETURN_IF_ERROR(platform.remove(folder / name));
  }
  return Status::ok();
}

bool SmtpTrace::wanted(IniFile& dataIni) { return dataIni.getInt("Einstellungen", "Emailversand", 1) >= 2; }

bool SmtpTrace::keepLogs(IniFile& dataIni) { return dataIni.getInt("Einstellungen", "Savelogfile", 1) != 0; }

void SmtpTrace::line(std::string_view text) {
  DateTime now = platform_.now();
  std::string entry = now.date.toDtos() + "-" + now.timeText() + "  :" + std::string(text) + "\n";
  std::lock_guard<std::mutex> lock(mutex_);
  Status st = file_->write(offset_, entry.data(), entry.size());
  if (st) {
    offset_ += entry.size();
  } else if (writeStatus_) {
    writeStatus_ = st;
  }
}

int SmtpTrace::nextStep() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ++step_;
}

Status SmtpTrace::writeStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeStatus_;
}

}  // namespace zev::mail
