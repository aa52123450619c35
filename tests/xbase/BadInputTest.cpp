// Damaged tables and memo files give a clear error that names the file; the
// readers never crash (the fuzzers in fuzz/ go further).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "EngineTestUtil.h"
#include "ToolRun.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::xbase {
namespace {

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A small table with a memo: KUNDE.DBF/.FPT, header 32 + 3*32 + 2 = 130.
void makeTable(const test::TempDir& dir) {
  Environment env;
  ASSERT_TRUE(env.createTable(dir / "KUNDE.DBF", *FieldListParser::parse("NAME C 10, BETRAG N 7 2, NOTIZ M")).isOk());
  auto a = *env.open(dir / "KUNDE.DBF");
  ZEV_ASSERT_OK(a->appendBlank());
  ZEV_ASSERT_OK(a->putText("NAME", "Köhler"));
  ZEV_ASSERT_OK(a->putDecimal("BETRAG", Decimal(1999, 2)));
  ZEV_ASSERT_OK(a->putText("NOTIZ", "erste Notiz"));
  ZEV_ASSERT_OK(env.closeAll());
}

struct Damage {
  const char* what;
  const char* file;  // the file that is damaged and must be named
  std::function<void(std::string& dbf, std::string& fpt)> apply;
  bool failsOnOpen;  // otherwise reading record 1 fails
};

TEST(BadInput, DamagedFilesGiveAnErrorNamingTheFile) {
  const size_t headerLength = 130, recordLength = 1 + 10 + 7 + 10;
  const std::vector<Damage> cases = {
      {"empty table file", "KUNDE.DBF", [](std::string& d, std::string&) { d.clear(); }, true},
      {"header cut short", "KUNDE.DBF", [](std::string& d, std::string&) { d.resize(20); }, true},
      {"header cut inside the field list", "KUNDE.DBF", [](std::string& d, std::string&) { d.resize(100); }, true},
      {"wrong record length", "KUNDE.DBF", [&](std::string& d, std::string&) { d[10] = char(recordLength + 1); }, true},
      {"field list without terminator", "KUNDE.DBF",
       [&](std::string& d, std::string&) { d[headerLength - 2] = ' '; }, true},
      {"field of length zero", "KUNDE.DBF", [](std::string& d, std::string&) { d[32 + 16] = 0; }, true},
      {"header length beyond the file", "KUNDE.DBF",
       [](std::string& d, std::string&) { d[8] = char(0xFF), d[9] = char(0x7F); }, true},
      {"memo file missing its header", "KUNDE.FPT", [](std::string&, std::string& f) { f.resize(3); }, true},
      {"memo block size zero", "KUNDE.FPT", [](std::string&, std::string& f) { std::fill(f.begin() + 4, f.begin() + 8, 0); }, true},
      {"memo pointer beyond the memo file", "KUNDE.FPT",
       [&](std::string& d, std::string&) { d.replace(headerLength + 1 + 17, 10, "    999999"); }, false},
      {"memo pointer into the memo header", "KUNDE.FPT",
       [&](std::string& d, std::string&) { d.replace(headerLength + 1 + 17, 10, "         3"); }, false},
      {"memo longer than the memo file", "KUNDE.FPT",
       [](std::string&, std::string& f) { f[1024 + 4] = char(0x7F); }, false},
      {"memo pointer with letters", "KUNDE.DBF",
       [&](std::string& d, std::string&) { d.replace(headerLength + 1 + 17, 10, "    12AB34"); }, false},
      {"number field with letters", "KUNDE.DBF",
       [&](std::string& d, std::string&) { d.replace(headerLength + 1 + 10, 7, "  1x.99"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    makeTable(dir);
    std::string dbf = test::fileText(dir / "KUNDE.DBF"), fpt = test::fileText(dir / "KUNDE.FPT");
    c.apply(dbf, fpt);
    writeFile(dir / "KUNDE.DBF", dbf);
    writeFile(dir / "KUNDE.FPT", fpt);

    Environment env;
    OpenOptions ro;
    ro.readOnly = true;
    auto a = env.open(dir / "KUNDE.DBF", ro);
    Status s = a.status();
    if (a) {
      EXPECT_FALSE(c.failsOnOpen) << "opened without complaint";
      auto name = (*a)->getText("NAME");
      ASSERT_TRUE(name) << name.status().message();
      auto note = (*a)->getText("NOTIZ");
      auto amount = (*a)->getDecimal("BETRAG");
      s = !note ? note.status() : amount.status();
    }
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(s.code(), StatusCode::Corrupt) << s.message();
    EXPECT_NE(s.message().find(c.file), std::string::npos) << s.message();

    // The administrator's tool says the same and fails.
    auto r = test::runZevdb({"dump", (dir / "KUNDE.DBF").string(), "--json"}, true);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find(c.file), std::string::npos) << r.out;
  }
}

// Field types of other dBASE dialects are kept as raw bytes and shown, not
// refused.
TEST(BadInput, ForeignFieldTypesAreReadAsRawBytes) {
  test::TempDir dir;
  makeTable(dir);
  std::string dbf = test::fileText(dir / "KUNDE.DBF");
  dbf[32 + 32 + 11] = 'Y';  // BETRAG becomes a currency field of another dialect
  writeFile(dir / "KUNDE.DBF", dbf);
  Environment env;
  auto a = env.open(dir / "KUNDE.DBF");
  ASSERT_TRUE(a) << a.status().message();
  auto v = (*a)->get("BETRAG");
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->isRaw());
  EXPECT_EQ(v->raw(), "  19.99");
  EXPECT_EQ((*a)->getDecimal("BETRAG").status().code(), StatusCode::InvalidArgument);
  auto r = test::runZevdb({"dump", (dir / "KUNDE.DBF").string(), "--json"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("\"202031392e3939\""), std::string::npos) << r.out;
}

TEST(BadInput, MissingTablesAndMemoFilesAreNamed) {
  test::TempDir dir;
  makeTable(dir);
  Environment env;
  auto a = env.open(dir / "GIBTESNICHT.DBF");
  EXPECT_EQ(a.status().code(), StatusCode::NotFound);
  EXPECT_NE(a.status().message().find("GIBTESNICHT"), std::string::npos);
  std::filesystem::remove(dir / "KUNDE.FPT");
  a = env.open(dir / "KUNDE.DBF");
  EXPECT_EQ(a.status().code(), StatusCode::NotFound);
  EXPECT_NE(a.status().message().find("KUNDE.FPT"), std::string::npos) << a.status().message();
  auto r = test::runZevdb({"info", (dir / "KUNDE.DBF").string()}, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("KUNDE.FPT"), std::string::npos) << r.out;
  r = test::runZevdb({"dump"}, true);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("Aufruf"), std::string::npos) << r.out;
  r = test::runZevdb({"create", (dir / "NEU.DBF").string(), "--fields", "NAME X 3"}, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("Feldtyp"), std::string::npos) << r.out;
}

// Other writers keep the header's record count loosely; the file size
// decides, and a trailing partial record does not count.
TEST(OtherWriters, RecordCountComesFromTheFileSize) {
  test::TempDir dir;
  makeTable(dir);
  {
    Environment env;
    auto a = *env.open(dir / "KUNDE.DBF");
    for (int i = 0; i < 2; ++i) ZEV_ASSERT_OK(a->appendBlank());
  }
  std::string dbf = test::fileText(dir / "KUNDE.DBF");
  ASSERT_EQ(dbf.size(), 130u + 3 * 28 + 1);
  for (uint8_t header : {uint8_t(1), uint8_t(10)}) {
    SCOPED_TRACE("header count " + std::to_string(header));
    std::string patched = dbf;
    patched[4] = char(header);
    patched.pop_back();                      // no end-of-file byte
    patched += std::string(13, 'x');         // half a record of garbage
    writeFile(dir / "KUNDE.DBF", patched);
    Environment env;
    auto a = env.open(dir / "KUNDE.DBF");
    ASSERT_TRUE(a) << a.status().message();
    EXPECT_EQ(*(*a)->lastRec(), 3u);
    ZEV_ASSERT_OK((*a)->goBottom());
    EXPECT_EQ((*a)->recNo(), 3u);
  }
}

// A Visual FoxPro table: version 0x30, the 263-byte back link behind the
// field list, an integer field, and a memo field holding a binary block
// number into an FPT with a 512-byte header.
TEST(OtherWriters, VisualFoxProTablesAreRead) {
  test::TempDir dir;
  std::string h(32, '\0');
  h[0] = 0x30;
  h[1] = 126, h[2] = 1, h[3] = 2;
  h[4] = 1;                       // one record
  const int headerLength = 32 + 3 * 32 + 1 + 263, recordLength = 1 + 10 + 4 + 4;
  h[8] = char(headerLength & 0xFF), h[9] = char(headerLength >> 8);
  h[10] = char(recordLength);
  h[28] = 0x02;  // has a memo file
  auto field = [](const char* name, char type, int len) {
    std::string d(32, '\0');
    std::memcpy(d.data(), name, std::strlen(name));
    d[11] = type;
    d[16] = char(len);
    return d;
  };
  std::string dbf = h + field("NAME", 'C', 10) + field("ANZ", 'I', 4) + field("TEXT", 'M', 4) + "\x0D" +
                    std::string(263, '\0');
  dbf += std::string(" Vfp       ") + std::string("\x2A\0\0\0", 4) + std::string("\x08\0\0\0", 4) + "\x1A";
  writeFile(dir / "VFP.DBF", dbf);
  std::string fpt(512, '\0');
  fpt[3] = 9;     // next free block
  fpt[7] = 64;    // block size (u16 at 6)
  fpt += std::string("\0\0\0\x01\0\0\0\x05Hallo", 13) + std::string(64 - 13, '\0');
  writeFile(dir / "VFP.FPT", fpt);

  Environment env;
  OpenOptions ro;
  ro.readOnly = true;
  auto a = env.open(dir / "VFP.DBF", ro);
  ASSERT_TRUE(a) << a.status().message();
  EXPECT_TRUE((*a)->table().header().isVisualFoxPro());
  EXPECT_EQ(*(*a)->getText("NAME"), "Vfp");
  EXPECT_EQ(*(*a)->getText("TEXT"), "Hallo");
  auto anz = (*a)->get("ANZ");
  ASSERT_TRUE(anz && anz->isRaw());
  EXPECT_EQ(anz->raw(), std::string("\x2A\0\0\0", 4));
}

}  // namespace
}  // namespace zev::xbase
