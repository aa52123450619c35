#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#ifndef ZEV_FIXTURES
#define ZEV_FIXTURES "tests/fixtures"
#endif

namespace zev::test {

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  if (std::getenv("ZEV_KEEP_TEMP")) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::copyFixture(const std::string& rel) const {
  auto src = fixturePath(rel);
  auto dst = path_ / src.filename();
  std::filesystem::copy_file(src, dst, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(dst, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  return dst;
}

std::filesystem::path fixturePath(const std::string& rel) {
  if (const char* env = std::getenv("ZEV_FIXTURES_DIR")) return std::filesystem::path(env) / rel;
  return std::filesystem::path(ZEV_FIXTURES) / rel;
}

std::filesystem::path programPath(const std::string& name) {
  if (const char* env = std::getenv("ZEV_BIN_DIR")) return std::filesystem::path(env) / name / name;
  return std::filesystem::path("apps") / name / name;
}

}  // namespace zev::test
