// The demo data set as the program and the other Parts will read it: sound
// indexes, members that agree with their bank rows, second persons, notes
// and journal bookings, valid IBANs, the clerk and the passwords.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/Zev4winProcess.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "common/PasswordCodec.h"
#include "data/DataSession.h"
#include "data/DataSetVerifier.h"
#include "demo/DemoDataSet.h"
#include "payments/Iban.h"
#include "support/NewDataSet.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zev::demo {
namespace {

namespace fs = std::filesystem;

const fs::path kTemplate = fs::path(ZEV_SOURCE_DIR) / "datasets";
const Date kToday = Date::fromYmd(2026, 12, 13);

std::string text(xbase::WorkArea* a, const char* field) { return std::string(trim(a->getText(field).valueOr(""))); }

DemoOptions smallDemo(int members = 120) {
  DemoOptions o;
  o.members = members;
  o.today = kToday;
  o.passwordIterations = 1000;  // the stored hash names its own count
  return o;
}

// A demo data set made once for the tests that only read it.
const fs::path& sharedDemo() {
  static test::TempDir* dir = [] {
    auto* d = new test::TempDir("zevdemo");
    test::ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto made = DemoDataSet::create(session, test::deliveredSchema(), kTemplate, d->path() / "demo", smallDemo());
    EXPECT_TRUE(made.isOk()) << made.status().message();
    EXPECT_TRUE(ui.messageTexts().empty());
    EXPECT_TRUE(ui.notices().empty());
    return d;
  }();
  static const fs::path path = dir->path() / "demo";
  return path;
}

std::string show(const xbase::FieldValue& v) {
  if (v.isText()) return std::string(trim(v.text()));
  if (v.isNumber()) return v.number().toString();
  if (v.isDate()) return v.date().isEmpty() ? std::string() : v.date().toDtos();
  if (v.isLogical()) return v.logical() ? "J" : "N";
  return "?";
}

// Every row of a table, each as field name -> trimmed text, in record order.
using Row = std::map<std::string, std::string>;
std::vector<Row> rows(const fs::path& dir, const std::string& table) {
  test::ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(Platform::system().resolveCase(dir / (table + ".DBF")));
  EXPECT_TRUE(a.isOk()) << table << ": " << a.status().message();
  std::vector<Row> out;
  if (!a) return out;
  for ((void)(*a)->goTop(); !(*a)->eof(); (void)(*a)->skip()) {
    Row r;
    for (const auto& f : (*a)->fieldDefs()) {
      if (f.type == 'M') continue;
      auto v = (*a)->get(f.name);
      r[f.name] = v ? show(*v) : "?";
    }
    if (auto notiz = (*a)->fieldIndex("NOTIZ"); notiz >= 0) r["NOTIZ"] = text(*a, "NOTIZ");
    out.push_back(std::move(r));
  }
  return out;
}

TEST(DemoDataSet, VerifiesWithEveryIndexCurrent) {
  test::ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  data::DataSetVerifier verifier(session, &test::deliveredSchema());
  auto check = verifier.verify(sharedDemo());
  ASSERT_TRUE(check.isOk()) << check.status().message();
  std::map<std::string, uint32_t> counts;
  for (const auto& t : check->tables) {
    for (const auto& p : t.problems) ADD_FAILURE() << t.table << ": " << p;
    counts[t.table] = t.records;
  }
  EXPECT_EQ(counts["MITGLIED"], 120u);
  EXPECT_GT(counts["MITGBANK"], 50u);
  EXPECT_GT(counts["MIPERSON"], 0u);
  EXPECT_GT(counts["JOURNAL"], 10u);
  EXPECT_GT(counts["MITGVERW"], 0u);
  EXPECT_EQ(counts["ZEVSEPA"], 1u);
  EXPECT_EQ(counts["RECHTE"], 2u);
}

TEST(DemoDataSet, MembersAgreeWithTheirDependentRows) {
  const auto members = rows(sharedDemo(), "MITGLIED");
  std::map<std::string, Row> bank, second, note;
  for (auto& r : rows(sharedDemo(), "MITGBANK")) bank[r["MITGNR"]] = r;
  for (auto& r : rows(sharedDemo(), "MIPERSON")) second[r["MITGNR"]] = r;
  for (auto& r : rows(sharedDemo(), "MITGVERW")) note[r["VERWEIS"]] = r;
  std::map<std::string, int64_t> journalSum;  // cents of SOLL + HABEN per member
  for (auto& r : rows(sharedDemo(), "JOURNAL")) {
    EXPECT_EQ(r["BUCHART"], "01");
    EXPECT_EQ(r["SACHB"], "DE");
    journalSum[r["MITGNR"]] += Money::fromDecimal(*Decimal::parse(r["SOLL"])).cents() +
                               Money::fromDecimal(*Decimal::parse(r["HABEN"])).cents();
  }

  std::set<std::string> numbers;
  bool umlaut = false, eszett = false;
  for (const auto& m : members) {
    const std::string nr = m.at("MITGNR");
    SCOPED_TRACE(nr);
    EXPECT_TRUE(numbers.insert(nr).second);
    EXPECT_EQ(nr.size(), 7u);
    EXPECT_EQ(m.at("KEYNAME"), common::nameSearchKey(m.at("NAME") + m.at("VNAME")));
    EXPECT_EQ(m.at("PLZ").size(), 5u);
    EXPECT_FALSE(m.at("STRASSE").empty());
    EXPECT_FALSE(m.at("AUFNDAT").empty());
    // LASTS mirrors the bank row, PERS2 the second person, VERWEIS the note.
    EXPECT_EQ(m.at("LASTS") == "J", bank.count(nr) == 1);
    EXPECT_EQ(m.at("PERS2") == "J", second.count(nr) == 1);
    if (!m.at("VERWEIS").empty()) {
      ASSERT_EQ(note.count(m.at("VERWEIS")), 1u);
      EXPECT_EQ(note[m.at("VERWEIS")]["MITGNR"], nr);
      EXPECT_FALSE(m.at("ENDEM").empty());
    }
    // What the journal leaves unpaid is the open dues of the year.
    int64_t open = Money::fromDecimal(*Decimal::parse(m.at("OBTRG"))).cents();
    EXPECT_EQ(open, -journalSum[nr]);
    umlaut = umlaut || m.at("NAME").find("ü") != std::string::npos || m.at("NAME").find("ö") != std::string::npos;
    eszett = eszett || (m.at("NAME") + m.at("STRASSE")).find("ß") != std::string::npos;
  }
  EXPECT_TRUE(umlaut);
  EXPECT_TRUE(eszett);
  for (const auto& [nr, b] : bank) {
    SCOPED_TRACE(nr);
    EXPECT_TRUE(numbers.count(nr));
    EXPECT_TRUE(payments::checkIban(b.at("IBANNR")).isOk()) << b.at("IBANNR");
    EXPECT_EQ(b.at("IBANNR").size(), 27u);
    auto split = payments::splitGermanIban(b.at("IBANNR"));
    ASSERT_TRUE(split.isOk());
    EXPECT_EQ(split->blz, b.at("BLZ"));
    EXPECT_EQ("00" + split->konto, b.at("KTONR"));
    EXPECT_NE(std::string("124").find(b.at("ZAHLRYMS")), std::string::npos);
  }
}

TEST(DemoDataSet, ThePostcodeDirectoryKnowsEveryMembersTown) {
  // The member dialog fills the town from ZEVPLZ; an empty directory made
  // every postcode "unbekannt".
  std::set<std::pair<std::string, std::string>> directory;
  for (auto& r : rows(sharedDemo(), "ZEVPLZ")) {
    EXPECT_EQ(r["PLZ"].size(), 5u) << r["ONAME"];
    directory.insert({r["PLZ"], r["ONAME"]});
  }
  EXPECT_GE(directory.size(), 150u) << "the region of the demo association";
  EXPECT_TRUE(directory.count({"53111", "Bonn"}));
  for (const auto& m : rows(sharedDemo(), "MITGLIED"))
    EXPECT_TRUE(directory.count({m.at("PLZ"), m.at("ORT")})) << m.at("PLZ") << " " << m.at("ORT");
}

TEST(DemoDataSet, TheClerkHasRightsAndThePasswordsAreHashed) {
  auto rechte = rows(sharedDemo(), "RECHTE");
  ASSERT_EQ(rechte.size(), 2u);
  EXPECT_EQ(rechte[1]["TEILNEHMER"], "DEMO");
  auto zev2 = rows(sharedDemo(), "ZEVSTAM2");
  ASSERT_EQ(zev2.size(), 1u);
  for (const char* cw : {"CW1", "CW2", "CW3"}) {
    SCOPED_TRACE(cw);
    EXPECT_TRUE(common::PasswordCodec::isHash(zev2[0][cw]));
    EXPECT_TRUE(common::PasswordCodec::verifyHash(zev2[0][cw], "demo"));
    EXPECT_FALSE(common::PasswordCodec::verifyHash(zev2[0][cw], "Demo"));
  }
  EXPECT_EQ(zev2[0]["ORT"], "Köln");
  EXPECT_EQ(rows(sharedDemo(), "ZEVSTAM1")[0]["UPD12"], "J");
  auto sepa = rows(sharedDemo(), "ZEVSEPA");
  ASSERT_EQ(sepa.size(), 1u);
  EXPECT_TRUE(payments::checkIban(sepa[0]["IBANNR"]).isOk());
}

TEST(DemoDataSet, TheSameSeedGivesTheSameMembersAndAnotherSeedOthers) {
  test::TempDir dir;
  test::ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  DemoOptions same = smallDemo();
  DemoOptions other = smallDemo();
  other.seed = 1;
  ASSERT_TRUE(DemoDataSet::create(session, test::deliveredSchema(), kTemplate, dir / "gleich", same).isOk());
  ASSERT_TRUE(DemoDataSet::create(session, test::deliveredSchema(), kTemplate, dir / "anders", other).isOk());
  for (const char* table : {"MITGLIED", "MITGBANK", "JOURNAL", "MIPERSON"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(rows(dir / "gleich", table), rows(sharedDemo(), table));
    EXPECT_NE(rows(dir / "anders", table), rows(sharedDemo(), table));
  }
}

// The member tables are filled without index updates and get their tags
// afterwards in one go: the tables and memos are the very bytes a clerk's
// row-by-row writing gives, and the tags built in one go verify.
TEST(DemoDataSet, TagsBuiltInOneGoGiveTheSameFilesAsRowByRowWriting) {
  test::TempDir dir;
  test::ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  DemoOptions rowByRow = smallDemo();
  rowByRow.indexEveryRow = true;
  ASSERT_TRUE(DemoDataSet::create(session, test::deliveredSchema(), kTemplate, dir / "zeilen", rowByRow).isOk());
  ASSERT_TRUE(DemoDataSet::create(session, test::deliveredSchema(), kTemplate, dir / "amstueck", smallDemo()).isOk());
  int compared = 0;
  for (const auto& f : fs::directory_iterator(dir / "zeilen")) {
    const std::string name = toUpperAscii(f.path().filename().string());
    if (name.ends_with(".CDX")) continue;  // built another way: checked by the verifier below
    if (name == "ZEVSTAM2.DBF") continue;  // the passwords' hashes have a salt of their own each time
    SCOPED_TRACE(f.path().filename().string());
    ASSERT_TRUE(fs::exists(dir / "amstueck" / f.path().filename()));
    EXPECT_TRUE(test::fileText(f.path()) == test::fileText(dir / "amstueck" / f.path().filename()));
    ++compared;
  }
  EXPECT_GT(compared, 10);
  for (const char* made : {"zeilen", "amstueck"}) {
    SCOPED_TRACE(made);
    data::DataSetVerifier verifier(session, &test::deliveredSchema());
    auto check = verifier.verify(dir / made);
    ASSERT_TRUE(check.isOk()) << check.status().message();
    for (const auto& t : check->tables)
      for (const auto& p : t.problems) ADD_FAILURE() << t.table << ": " << p;
  }
  EXPECT_TRUE(ui.messageTexts().empty());
}

TEST(DemoDataSet, RefusesAnOccupiedFolderAndImpossibleCounts) {
  test::TempDir dir;
  test::ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  test::copyTemplateDataSet(dir / "belegt");
  auto before = rows(dir / "belegt", "RECHTE");
  auto again = DemoDataSet::create(session, test::deliveredSchema(), kTemplate, dir / "belegt", smallDemo());
  EXPECT_FALSE(again.isOk());
  EXPECT_EQ(rows(dir / "belegt", "RECHTE"), before);
  for (int n : {0, -5, DemoDataSet::kMaxMembers + 1}) {
    auto r = DemoDataSet::create(session, test::deliveredSchema(), kTemplate, dir / "neu", smallDemo(n));
    ASSERT_FALSE(r.isOk()) << n;
    EXPECT_NE(r.status().message().find("Zahl der Mitglieder"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "neu" / "ZEVSTAM1.DBF"));
  }
}

}  // namespace
}  // namespace zev::demo
