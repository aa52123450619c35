#include "xbase/FileSwap.h"

#include <string>

#include "base/StringUtil.h"

namespace zev::xbase {
namespace {

constexpr char kMagic[] = "ZEVSWAP 1";
constexpr char kEnd[] = "ENDE";

Status writeWhole(Platform& platform, const std::filesystem::path& p, const std::string& text) {
  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(p, OpenMode::CreateTruncate));
  ZEV_RETURN_IF_ERROR(f->write(0, text.data(), text.size()));
  return f->sync();
}

Result<std::string> readWhole(Platform& platform, const std::filesystem::path& p) {
  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(p, OpenMode::ReadOnly));
  auto size = f->size();
  if (!size) return size.status();
  if (*size > 64 * 1024) return Status::corrupt("Umbenennungsliste " + p.string() + " ist zu groß");
  std::string text(*size, '\0');
  ZEV_RETURN_IF_ERROR(f->readExact(0, text.data(), text.size()));
  return text;
}

}  // namespace

std::filesystem::path FileSwap::markerFor(const std::filesystem::path& table) {
  return table.parent_path() / (table.filename().string() + ".zevswap");
}

std::filesystem::path FileSwap::tempFor(const std::filesystem::path& target) {
  return target.parent_path() / (target.filename().string() + ".zevnew");
}

Status FileSwap::commit(Platform& platform, const std::filesystem::path& marker, const std::vector<Move>& moves) {
  std::string text = std::string(kMagic) + "\n";
  for (const auto& [from, to] : moves) text += from.filename().string() + "\t" + to.filename().string() + "\n";
  text += std::string(kEnd) + "\n";
  auto dir = marker.parent_path();
  auto pending = marker.parent_path() / (marker.filename().string() + ".tmp");
  ZEV_RETURN_IF_ERROR(writeWhole(platform, pending, text));
  ZEV_RETURN_IF_ERROR(platform.rename(pending, marker));
  ZEV_RETURN_IF_ERROR(platform.syncDirectory(dir));
  // The new files count from here on; a failure below is finished by recover().
  for (const auto& [from, to] : moves) ZEV_RETURN_IF_ERROR(platform.rename(from, to));
  ZEV_RETURN_IF_ERROR(platform.syncDirectory(dir));
  ZEV_RETURN_IF_ERROR(platform.remove(marker));
  return platform.syncDirectory(dir);
}

Result<bool> FileSwap::recover(Platform& platform, const std::filesystem::path& marker) {
  if (!platform.exists(marker)) return false;
  ZEV_ASSIGN_OR_RETURN(auto text, readWhole(platform, marker));
  auto lines = split(text, '\n');
  auto dir = marker.parent_path();
  bool complete = lines.size() >= 2 && lines[0] == kMagic;
  std::vector<Move> moves;
  if (complete) {
    complete = false;
    for (size_t i = 1; i < lines.size(); ++i) {
      if (lines[i] == kEnd) {
        complete = true;
        break;
      }
      auto parts = split(lines[i], '\t');
      if (parts.size() != 2 || parts[0].empty() || parts[1].empty() || parts[0].find('/') != std::string::npos ||
          parts[1].find('/') != std::string::npos) {
        break;
      }
      moves.emplace_back(dir / parts[0], dir / parts[1]);
    }
  }
  if (complete) {
    for (const auto& [from, to] : moves)
      if (platform.exists(from)) ZEV_RETURN_IF_ERROR(platform.rename(from, to));
    ZEV_RETURN_IF_ERROR(platform.syncDirectory(dir));
  }
  ZEV_RETURN_IF_ERROR(platform.remove(marker));
  ZEV_RETURN_IF_ERROR(platform.syncDirectory(dir));
  return complete;
}

}  // namespace zev::xbase
