// Reading XML files the way the receiving programs do, with libxml2's
// xmllint: whether a file is well-formed, and the text of an XPath
// expression (elements matched by local name, so namespaces do not matter).
#pragma once

#include <filesystem>
#include <string>

namespace zev::test {

// "" when the file is well-formed XML, else xmllint's complaint.
std::string xmlProblems(const std::filesystem::path& file);
// The string value of the XPath expression on the file.
std::string xpathText(const std::filesystem::path& file, const std::string& expression);

}  // namespace zev::test
