// A fresh folder under the system's temporary directory, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace zev::test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "zevtest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Copies a file of the test fixtures (tests/fixtures/<rel>) into this folder.
  std::filesystem::path copyFixture(const std::string& rel) const;

 private:
  std::filesystem::path path_;
};

// Absolute path of a file below tests/fixtures.
std::filesystem::path fixturePath(const std::string& rel);
// Absolute path of a program built under apps/ (zevdb, zevreport, ...).
std::filesystem::path programPath(const std::string& name);

}  // namespace zev::test
