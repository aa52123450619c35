// What an administrator's tool says about damaged copies of the member
// table, made here from the fixtures: a table, memo file or index cut
// short, flipped bytes in headers, records, memo pointers and index pages,
// and a record whose key was changed without its index. Each run of
// `zevdb` ends within a fixed time (a hang is killed and reported) with a
// clear error naming the damaged file — or with the complete, correct
// result; never with a shorter result and success.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "EngineTestUtil.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/index/CdxFile.h"

namespace zev::xbase {
namespace {

constexpr int kTimeLimitSeconds = 120;  // far beyond any run; only a hang reaches it
constexpr size_t kMembers = 20000;

void patch(const std::filesystem::path& p, uint64_t off, const std::string& bytes) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(off));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
std::string le16(uint32_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string le32(uint32_t v) { return {char(v & 0xFF), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v & 0xFF)}; }

// Where things lie in the member table and its index, read from the fixture.
struct Layout {
  uint16_t headerLength = 0, recordLength = 0;
  std::map<std::string, FieldDef> fields;
  std::map<std::string, size_t> fieldNumber;
  uint32_t nameRoot = 0, leaf = 0, interiorChild = 0;
  uint16_t keyLength = 0;
  uint64_t record(uint32_t recNo) const { return headerLength + uint64_t(recNo - 1) * recordLength; }
  uint64_t field(uint32_t recNo, const std::string& name) const { return record(recNo) + fields.at(name).offset; }
};

Layout layoutOf(const std::filesystem::path& dir) {
  Layout l;
  Environment env;
  OpenOptions ro;
  ro.readOnly = true;
  ro.openStructuralIndex = false;
  auto a = env.open(dir / "MEMBERS.DBF", ro);
  EXPECT_TRUE(a) << a.status().message();
  const DbfHeader& h = (*a)->table().header();
  l.headerLength = h.headerLength;
  l.recordLength = h.recordLength;
  for (size_t i = 0; i < h.fields.size(); ++i) {
    l.fields[h.fields[i].name] = h.fields[i];
    l.fieldNumber[h.fields[i].name] = i;
  }
  auto cdx = idx::CdxFile::open(Platform::system(), dir / "MEMBERS.CDX", idx::CdxOpenOptions{});
  EXPECT_TRUE(cdx) << cdx.status().message();
  idx::CdxTag* tag = (*cdx)->tag("IMITGNR");
  EXPECT_TRUE(tag && tag->refresh());
  l.nameRoot = tag->root();
  l.keyLength = tag->keyLength();
  auto root = tag->node(l.nameRoot);
  auto child = tag->node((*root)->children[1]);
  l.interiorChild = (*root)->children[1];
  l.leaf = (*child)->leaf ? (*root)->children[1] : (*child)->children[2];
  return l;
}

struct ToolCheck {
  std::vector<std::string> args;  // "TABLE" stands for the damaged table
  int exitCode;
  std::vector<std::string> says;  // in the output (stdout and stderr)
  size_t rows = 0;                // with exit code 0: the records listed
};

struct Damage {
  const char* what;
  std::function<void(const std::filesystem::path& dir, const Layout& l)> apply;
  std::vector<ToolCheck> checks;
};

std::vector<uint32_t> listedRecords(const std::string& out) {
  std::vector<uint32_t> r;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.size() > 1 && line[0] == '[' && line[1] >= '0' && line[1] <= '9') r.push_back(std::stoul(line.substr(1)));
  return r;
}

void runChecks(const std::vector<Damage>& damages) {
  test::TempDir pristine;
  for (const char* f : {"xbase/MEMBERS.DBF", "xbase/MEMBERS.CDX", "xbase/MEMBERS.FPT"}) pristine.copyFixture(f);
  const Layout layout = layoutOf(pristine.path());
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    test::TempDir dir;
    for (const char* f : {"xbase/MEMBERS.DBF", "xbase/MEMBERS.CDX", "xbase/MEMBERS.FPT"}) dir.copyFixture(f);
    d.apply(dir.path(), layout);
    for (const ToolCheck& c : d.checks) {
      std::string cmd = "timeout " + std::to_string(kTimeLimitSeconds) + " " + test::shellQuote(test::programPath("zevdb"));
      std::string shown = "zevdb";
      for (const auto& a : c.args) {
        std::string arg = a == "TABLE" ? (dir / "MEMBERS.DBF").string() : a;
        cmd += " " + test::shellQuote(arg);
        shown += " " + a;
      }
      SCOPED_TRACE(shown);
      test::CommandRun r = test::runShell(cmd);
      ASSERT_NE(r.exitCode, 124) << "hangs";
      ASSERT_EQ(r.exitCode, c.exitCode) << r.output.substr(0, 2000);
      for (const auto& s : c.says) EXPECT_NE(r.output.find(s), std::string::npos) << s << "\n" << r.output.substr(0, 2000);
      if (c.exitCode == 0 && c.rows > 0) {
        auto listed = listedRecords(r.output);
        EXPECT_EQ(listed.size(), c.rows);
        EXPECT_EQ(std::set<uint32_t>(listed.begin(), listed.end()).size(), listed.size()) << "a record listed twice";
      }
    }
  }
}

const std::vector<std::string> kDumpAll = {"dump", "TABLE", "--deleted", "--json", "--columns", "MITGNR"};
// Every field of every record, memos included.
const std::vector<std::string> kDumpEveryField = {"dump", "TABLE", "--deleted", "--json"};
std::vector<std::string> dumpTag(const char* tag) {
  return {"dump", "TABLE", "--tag", tag, "--deleted", "--json", "--columns", "MITGNR"};
}
const std::vector<std::string> kVerify = {"verify", "TABLE"};

TEST(DamagedFiles, TablesCutShortOrWithImpossibleHeadersAreNamed) {
  runChecks({
      {"table cut inside record 11358",
       [](auto& dir, const Layout& l) {
         std::filesystem::resize_file(dir / "MEMBERS.DBF", l.record(11358) + l.recordLength / 2);
       },
       {{kDumpAll, 0, {"abgeschnitten", "20000", "11357"}, 11357}, {kVerify, 1, {"MEMBERS.DBF", "abgeschnitten"}}}},
      {"header length beyond the field list",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.DBF", 8, le16(l.headerLength + 10)); },
       {{kDumpAll, 1, {"MEMBERS.DBF", "Kopflänge"}}}},
      {"header length inside the field list",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.DBF", 8, le16(32 + 32 * 6 + 5)); },
       {{kDumpAll, 1, {"MEMBERS.DBF"}}}},
      {"more decimals than places",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.DBF", 32 + 32 * l.fieldNumber.at("BEITRAG") + 17, "\x0C"); },
       {{kDumpAll, 1, {"MEMBERS.DBF", "BEITRAG", "Nachkommastellen"}}}},
      {"date field of another length",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.DBF", 32 + 32 * l.fieldNumber.at("GEBDAT") + 16, "\x06"); },
       {{kDumpAll, 1, {"MEMBERS.DBF", "GEBDAT"}}}},
      {"letters in a number",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.DBF", l.field(500, "BEITRAG"), "    36X00"); },
       {{kVerify, 1, {"Satz 500", "BEITRAG"}}, {kDumpEveryField, 1, {"Satz 500"}}}},
  });
}

TEST(DamagedFiles, MemoFilesCutShortOrMisaddressedAreNamed) {
  runChecks({
      {"memo file cut in half",
       [](auto& dir, const Layout&) {
         auto p = dir / "MEMBERS.FPT";
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
       },
       {{kVerify, 1, {"MEMBERS.FPT", "abgeschnitten"}}, {kDumpEveryField, 1, {"MEMBERS.FPT"}}}},
      {"memo pointer beyond the memo file",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.DBF", l.field(7, "NOTIZ"), "   9999999"); },
       {{kVerify, 1, {"MEMBERS.FPT", "Satz 7"}}, {kDumpEveryField, 1, {"MEMBERS.FPT"}}}},
  });
}

TEST(DamagedFiles, DamagedIndexPagesEndTheWalkWithAnErrorNamingFileAndTag) {
  const std::vector<std::string> says = {"MEMBERS.CDX", "IMITGNR", "beschädigt", "zevdb reindex"};
  runChecks({
      {"leaf page with no keys",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.CDX", l.leaf + 2, le16(0)); },
       {{dumpTag("IMITGNR"), 1, says}, {kVerify, 1, {"MEMBERS.CDX"}}}},
      {"leaf chain pointing back to itself",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.CDX", l.leaf + 8, le32(l.leaf)); },
       {{dumpTag("IMITGNR"), 1, says}, {kVerify, 1, {"MEMBERS.CDX"}}}},
      {"child page pointing back to the root",
       [](auto& dir, const Layout& l) {
         patch(dir / "MEMBERS.CDX", l.nameRoot + 12 + l.keyLength + 4, be32(l.nameRoot));
       },
       {{dumpTag("IMITGNR"), 1, says}, {kVerify, 1, {"MEMBERS.CDX"}}}},
      {"keys of a leaf out of order",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.CDX", l.leaf + 512 - 4, std::string(4, '\xFF')); },
       {{dumpTag("IMITGNR"), 1, says}, {kVerify, 1, {"MEMBERS.CDX"}}}},
      // A walk goes along the leaves and needs no separator: it lists every
      // record; verify finds the damage.
      {"separator of an interior page out of order",
       [](auto& dir, const Layout& l) { patch(dir / "MEMBERS.CDX", l.interiorChild + 12, std::string(4, '\xFF')); },
       {{dumpTag("IMITGNR"), 0, {}, kMembers}, {kVerify, 1, {"MEMBERS.CDX", "IMITGNR"}}}},
  });
}

TEST(DamagedFiles, ATableOpensWithoutItsDamagedIndexFile) {
  runChecks({
      {"tag directory of the index file damaged",
       [](auto& dir, const Layout&) { patch(dir / "MEMBERS.CDX", 0x400 + 12, std::string(64, '\xEE')); },
       {{kDumpAll, 0, {"Warnung", "MEMBERS.CDX", "ohne diese Indexdatei"}, kMembers},
        {dumpTag("IMITGNR"), 1, {"IMITGNR"}},
        {kVerify, 1, {"MEMBERS.CDX"}},
        {{"reindex", "TABLE"}, 1, {"MEMBERS.CDX", "INDEX.DBF"}}}},
  });
}

// A record whose key field was changed by another program without its
// index: the walk along the tag still lists every record once (in the
// index's order), and verify names the record.
TEST(DamagedFiles, AKeyChangedWithoutItsIndexNeitherLoopsNorLosesRecords) {
  runChecks({
      {"names of records 3 and 4 changed behind the index",
       [](auto& dir, const Layout& l) {
         patch(dir / "MEMBERS.DBF", l.field(3, "NAME"), "AAAAA");
         patch(dir / "MEMBERS.DBF", l.field(4, "NAME"), "ZZZZZ");
       },
       {{dumpTag("IMITGNAM"), 0, {}, kMembers}, {kVerify, 1, {"Satz 3 steht mit falschem Schlüssel"}}}},
  });
}

}  // namespace
}  // namespace zev::xbase
