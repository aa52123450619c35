#include "xbase/index/BuildMemory.h"

#include <atomic>
#include <mutex>

namespace zev::xbase::idx {

namespace {
std::atomic<size_t> g_limit{BuildMemory::kDefaultLimit};
std::mutex g_folderMutex;
std::filesystem::path g_folder;
}  // namespace

size_t BuildMemory::limit() { return g_limit.load(std::memory_order_relaxed); }

void BuildMemory::setLimit(size_t bytes) { g_limit.store(bytes, std::memory_order_relaxed); }

std::filesystem::path BuildMemory::workFolder() {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  return g_folder;
}

void BuildMemory::setWorkFolder(const std::filesystem::path& folder) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_folder = folder;
}

std::filesystem::path BuildMemory::folderFor(const std::filesystem::path& indexFile) {
  auto folder = workFolder();
  if (!folder.empty()) return folder;
  folder = indexFile.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace zev::xbase::idx
