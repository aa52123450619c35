#include "payments/statements/StatementReader.h"

#include <set>

#include "base/FileIo.h"
#include "payments/statements/CamtParser.h"
#include "payments/statements/Mt940Parser.h"
#include "payments/statements/ZipMembers.h"

namespace zev::payments::statements {
namespace {

// One MT940 or camt file (not a ZIP).
Result<StatementFile> parseSingle(std::string_view bytes, const std::string& name, const ParseOptions& options) {
  if (bytes.empty()) return Status::corrupt(name + ": Die Datei ist leer.");
  if (CamtParser::looksLikeXml(bytes)) return CamtParser::parse(bytes, name);
  if (Mt940Parser::looksLikeMt940(bytes)) return Mt940Parser::parse(bytes, name, options);
  return Status::corrupt(name + ": Die Datei ist kein Kontoauszug (weder MT940 noch camt-XML noch ZIP).");
}

}  // namespace

Result<StatementFile> parseStatementBytes(std::string_view bytes, const std::string& name,
                                          const ParseOptions& options) {
  if (!ZipMembers::looksLikeZip(bytes)) return parseSingle(bytes, name, options);
  auto members = ZipMembers::read(bytes, name);
  if (!members) return members.status();
  if (members->empty()) return Status::corrupt("Die ZIP-Datei " + name + " enthält keine Dateien.");
  StatementFile file;
  file.name = name;
  std::set<std::string> encodings;
  for (const ZipMember& m : *members) {
    const std::string memberName = name + ": " + m.name;
    if (ZipMembers::looksLikeZip(m.bytes))
      return Status::corrupt(memberName + ": Eine ZIP-Datei in der ZIP-Datei wird nicht gelesen.");
    auto part = parseSingle(m.bytes, memberName, options);
    if (!part) return part.status();
    encodings.insert(part->encoding);
    for (auto& s : part->statements) file.statements.push_back(std::move(s));
  }
  for (const auto& e : encodings) file.encoding += (file.encoding.empty() ? "" : ", ") + e;
  return file;
}

Result<StatementFile> readStatementFile(Platform& platform, const std::filesystem::path& path,
                                        const ParseOptions& options) {
  const std::string name = path.string();
  if (!platform.exists(path)) return Status::notFound("Die Datei " + name + " gibt es nicht.");
  auto bytes = readFileBytes(platform, path, 256u << 20);
  if (!bytes) return bytes.status().withContext(name);
  return parseStatementBytes(*bytes, name, options);
}

}  // namespace zev::payments::statements
