// A written pain.008 file as the bank's program reads it: parsed with
// libxml2, validated against the ISO schema of the version its namespace
// names (tests/fixtures/sepa/xsd), and asked with XPath (prefix "p" for the
// pain namespace).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zev::payments::sepa::test {

class PainFile {
 public:
  explicit PainFile(const std::filesystem::path& path);
  ~PainFile();
  PainFile(const PainFile&) = delete;
  PainFile& operator=(const PainFile&) = delete;

  // "" when the file parses and validates against its schema, else the
  // parser's or validator's complaints.
  const std::string& problems() const { return problems_; }
  // "pain.008.001.08" (from the document's namespace).
  const std::string& version() const { return version_; }

  // The string value of the XPath expression ("p:" names pain elements).
  std::string text(const std::string& xpath) const;
  int count(const std::string& xpath) const;

 private:
  struct Doc;
  std::unique_ptr<Doc> doc_;
  std::string problems_;
  std::string version_;
};

}  // namespace zev::payments::sepa::test
