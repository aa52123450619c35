// What the statement tests share: fixture bytes, parsing a text the way the
// import does, ZIP archives made with libzip, and text comparisons.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "payments/statements/StatementReader.h"
#include "support/FileText.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

namespace zev::payments::statements::test {

using zev::test::fileText;
using zev::test::fixturePath;

inline std::string fixtureBytes(const std::string& rel) { return fileText(fixturePath(rel)); }

// Parses bytes as the import does (current year 2026 for two-digit years).
inline Result<StatementFile> parseText(const std::string& bytes, const std::string& name = "auszug.sta") {
  ParseOptions options;
  options.currentYear = 2026;
  return parseStatementBytes(bytes, name, options);
}

// The text without blanks: for comparing texts whose blanks at line and
// subfield joins two readers place differently.
inline std::string blankless(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// All entries of a file in order.
inline std::vector<StatementEntry> allEntries(const StatementFile& file) {
  std::vector<StatementEntry> out;
  for (const auto& s : file.statements) out.insert(out.end(), s.entries.begin(), s.entries.end());
  return out;
}

// "04.09.2007" or "" for the empty date.
inline std::string german(Date d) { return d.isEmpty() ? "" : d.toGerman(); }

// A ZIP archive (bytes) holding the given files, made with libzip.
inline std::string makeZip(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  EXPECT_NE(target, nullptr);
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, bytes] : files) {
    zip_source_t* s = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  std::string out;
  zip_stat_t st;
  zip_source_stat(target, &st);
  zip_source_open(target);
  out.resize(st.size);
  zip_source_read(target, out.data(), st.size);
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return out;
}

// The message of a parse expected to fail ("" and a test failure when it
// succeeded).
inline std::string failureOf(const Result<StatementFile>& r) {
  EXPECT_FALSE(r.isOk()) << "the file was read, though it is broken";
  return r.isOk() ? "" : r.status().message();
}

}  // namespace zev::payments::statements::test
