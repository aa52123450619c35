// Long random sessions of a clerk on an indexed member table: appends, key
// changes through field puts, deletes, recalls and packs. After every batch
// each order (text with UPPER, DTOS, STR, numbers, dates descending, unique,
// FOR, and two NTX files) walks exactly as a model computed from the records
// says, and the index check finds nothing. The same holds when two
// workstation processes write at once under record locks, and for a fresh
// zevdb process reading the files afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "EngineTestUtil.h"
#include "OrderModel.h"
#include "ToolRun.h"
#include "base/CodePage.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexCommands.h"
#include "xbase/OrderVerifier.h"
#include "xbase/StandardIndexes.h"

namespace zev::xbase {
namespace {

constexpr const char* kChildVariable = "ZEV_XBASE_ORDER_WRITER_CHILD";
constexpr const char* kFields = "NAME C 20, ORT C 15, GEBDAT D, BEITRAG N 9 2, ANZAHL N 5, AKTIV L";

struct Member {
  std::string name, ort;  // UTF-8
  Date geb;
  int64_t cents = 0;
  int64_t anzahl = 0;
  bool aktiv = false;
  bool deleted = false;
};

// The orders of the table: how INDEX ON makes them, and how the model
// computes them.
struct TagCase {
  IndexOnOptions index;
  test::ModelOrder model;
};

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string upperCp850(const std::string& utf8, size_t width) {
  return padded(Cp850Collation::toUpper(utf8ToCp850(utf8)), width);
}
std::string strText(int64_t cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%9.2f", static_cast<double>(cents) / 100.0);
  return buf;
}

std::vector<TagCase> tagCases(const std::vector<Member>& m) {
  auto text = [&m](std::function<std::string(const Member&)> f, std::function<bool(const Member&)> cond = {}) {
    return [&m, f, cond](uint32_t r) -> std::optional<test::ModelKey> {
      const Member& x = m[r - 1];
      if (cond && !cond(x)) return std::nullopt;
      return test::ModelKey{f(x), 0};
    };
  };
  auto number = [&m](std::function<double(const Member&)> f, std::function<bool(const Member&)> cond = {}) {
    return [&m, f, cond](uint32_t r) -> std::optional<test::ModelKey> {
      const Member& x = m[r - 1];
      if (cond && !cond(x)) return std::nullopt;
      return test::ModelKey{"", f(x)};
    };
  };
  auto tag = [](std::string name, std::string key, std::string cond = "", bool unique = false, bool desc = false,
                std::string file = "") {
    IndexOnOptions o;
    o.tag = std::move(name);
    o.key = std::move(key);
    o.forCondition = std::move(cond);
    o.unique = unique;
    o.descending = desc;
    o.file = std::move(file);
    return o;
  };
  auto model = [](std::string name, bool numeric, bool unique, bool desc, bool ntx, auto keyOf) {
    test::ModelOrder o;
    o.tag = std::move(name);
    o.numeric = numeric;
    o.unique = unique;
    o.descending = desc;
    o.ntx = ntx;
    o.keyOf = keyOf;
    return o;
  };
  const auto upperName = [](const Member& x) { return upperCp850(x.name, 20); };
  return {
      {tag("INAME", "UPPER(NAME)"), model("INAME", false, false, false, false, text(upperName))},
      {tag("IGEB", "DTOS(GEBDAT)"),
       model("IGEB", false, false, false, false, text([](const Member& x) { return x.geb.toDtos(); }))},
      {tag("IBEITR", "STR(BEITRAG,9,2)"),
       model("IBEITR", false, false, false, false, text([](const Member& x) { return strText(x.cents); }))},
      {tag("IANZ", "ANZAHL"),
       model("IANZ", true, false, false, false, number([](const Member& x) { return double(x.anzahl); }))},
      {tag("IGEBD", "GEBDAT", "", false, true),
       model("IGEBD", true, false, true, false, number([](const Member& x) { return double(x.geb.julian()); }))},
      {tag("IORT", "UPPER(ORT)", "", true),
       model("IORT", false, true, false, false, text([](const Member& x) { return upperCp850(x.ort, 15); }))},
      {tag("IAKTIV", "UPPER(NAME)", "AKTIV"),
       model("IAKTIV", false, false, false, false, text(upperName, [](const Member& x) { return x.aktiv; }))},
      {tag("IPLUS", "BEITRAG", "BEITRAG > 0", false, true),
       model("IPLUS", true, false, true, false, number([](const Member& x) { return x.cents / 100.0; },
                                                     [](const Member& x) { return x.cents > 0; }))},
      {tag("RNORT", "UPPER(ORT)+NAME", "", false, true, "RNORT.NTX"),
       model("RNORT", false, false, true, true, text([](const Member& x) {
               return upperCp850(x.ort, 15) + padded(utf8ToCp850(x.name), 20);
             }))},
      {tag("RNANZ", "ANZAHL", "", false, false, "RNANZ.NTX"),
       model("RNANZ", true, false, false, true, number([](const Member& x) { return double(x.anzahl); }))},
  };
}

const std::vector<std::filesystem::path> kNtxFiles = {"RNORT.NTX", "RNANZ.NTX"};

// Random values from small pools, so that keys repeat and collate in
// interesting ways (umlauts, case, blanks, negative numbers, empty dates).
class Values {
 public:
  explicit Values(unsigned seed) : rng_(seed) {}
  int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::string name() {
    static const char* const kNames[] = {"Müller", "Mueller", "Muller", "Özdemir", "Abel",  "abel",   "Groß",
                                         "Grosz",  "Núñez",   "Zweig",  "Ärger",   "Bauer", "",       "Meier-Lüdenscheid"};
    return kNames[below(14)];
  }
  std::string ort() {
    static const char* const kOrte[] = {"Berlin", "berlin", "München", "Köln", "Ulm", "Åsa", "", "Zürich", "Bonn"};
    return kOrte[below(9)];
  }
  Date date() { return below(5) == 0 ? Date() : Date::fromYmd(1950, 1, 1).addDays(below(30000)); }
  int64_t cents() { return below(5) == 0 ? 0 : below(35001) - 5000; }
  int64_t anzahl() { return below(551) - 50; }
  bool flag() { return below(2) == 0; }
  Member member() { return {name(), ort(), date(), cents(), anzahl(), flag(), false}; }

 private:
  std::mt19937 rng_;
};

Status putField(WorkArea& a, Member& m, int field, Values& v) {
  switch (field) {
    case 0: m.name = v.name(); return a.putText("NAME", m.name);
    case 1: m.ort = v.ort(); return a.putText("ORT", m.ort);
    case 2: m.geb = v.date(); return a.putDate("GEBDAT", m.geb);
    case 3: m.cents = v.cents(); return a.putDecimal("BEITRAG", Decimal(m.cents, 2));
    case 4: m.anzahl = v.anzahl(); return a.putDecimal("ANZAHL", Decimal::fromInt(m.anzahl));
    default: m.aktiv = v.flag(); return a.putLogical("AKTIV", m.aktiv);
  }
}

Status putAll(WorkArea& a, Member& m, Values& v) {
  for (int f = 0; f < 6; ++f) ZEV_RETURN_IF_ERROR(putField(a, m, f, v));
  return Status::ok();
}

Status openShared(Environment& env, const std::filesystem::path& dir, WorkArea** out, bool exclusive) {
  OpenOptions o;
  o.exclusive = exclusive;
  o.indexFiles = kNtxFiles;
  auto a = env.open(dir / "MITGL.DBF", o);
  if (!a) return a.status();
  *out = *a;
  return Status::ok();
}

std::vector<Member> readMembers(WorkArea& a) {
  std::vector<Member> out;
  EXPECT_TRUE(a.setOrder(0));
  Status s = a.goTop(DeletedMode::Show);
  while (s && !a.eof()) {
    Member m;
    m.name = a.getText("NAME").valueOr("?");
    m.ort = a.getText("ORT").valueOr("?");
    m.geb = a.getDate("GEBDAT").valueOr(Date());
    m.cents = a.getDecimal("BEITRAG").valueOr(Decimal()).rescaled(2).units();
    m.anzahl = a.getDecimal("ANZAHL").valueOr(Decimal()).units();
    m.aktiv = a.getLogical("AKTIV").valueOr(false);
    m.deleted = a.isDeleted();
    out.push_back(m);
    s = a.skip(1, DeletedMode::Show);
  }
  EXPECT_TRUE(s) << s.message();
  return out;
}

// Every order against the model, and the index check. Returns false at the
// first difference (the caller stops).
bool ordersMatch(WorkArea& a, const std::vector<Member>& members, const std::string& when) {
  auto cases = tagCases(members);
  for (const auto& c : cases) {
    Status s = a.setOrder(c.model.tag);
    EXPECT_TRUE(s) << s.message();
    auto want = test::expectedWalk(c.model, static_cast<uint32_t>(members.size()));
    auto got = walkOrder(a);
    EXPECT_EQ(got, want) << when << ", order " << c.model.tag;
    auto count = a.keyCount();
    EXPECT_TRUE(count && *count == want.size()) << when << ", key count of " << c.model.tag;
    if (got != want) return false;
  }
  auto check = OrderVerifier::verify(a);
  EXPECT_TRUE(check) << check.status().message();
  if (!check) return false;
  for (const auto& p : check->fileProblems) ADD_FAILURE() << when << ": " << p;
  for (const auto& o : check->orders)
    for (const auto& p : o.problems) ADD_FAILURE() << when << ", " << o.tag << ": " << p;
  return check->ok();
}

void createIndexedTable(const std::filesystem::path& dir, int records, unsigned seed, std::vector<Member>* members) {
  Environment env;
  StandardIndexes::install(env);
  ZEV_ASSERT_OK(env.createTable(dir / "MITGL.DBF", *FieldListParser::parse(kFields)));
  OpenOptions o;
  o.exclusive = true;
  auto opened = env.open(dir / "MITGL.DBF", o);
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;
  Values v(seed);
  for (int i = 0; i < records; ++i) {
    Member m;
    ZEV_ASSERT_OK(a.appendBlank());
    ZEV_ASSERT_OK(putAll(a, m, v));
    if (members) members->push_back(m);
  }
  for (auto& c : tagCases({})) {
    auto made = IndexCommands::indexOn(a, c.index);
    ASSERT_TRUE(made) << c.index.tag << ": " << made.status().message();
  }
  ZEV_ASSERT_OK(env.closeAll());
}

TEST(RandomOrders, EveryOrderFollowsAClerksChangesAppendsDeletesAndPacks) {
  test::TempDir dir;
  std::vector<Member> members;
  createIndexedTable(dir.path(), 60, 17, &members);
  if (HasFatalFailure()) return;

  Environment env;
  StandardIndexes::install(env);
  WorkArea* area = nullptr;
  ZEV_ASSERT_OK(openShared(env, dir.path(), &area, true));
  WorkArea& a = *area;
  ASSERT_EQ(a.orderCount(), 10u);
  ASSERT_TRUE(ordersMatch(a, members, "after INDEX ON"));

  Values v(4711);
  for (int batch = 1; batch <= 30; ++batch) {
    for (int op = 0; op < 40; ++op) {
      int kind = v.below(100);
      if (kind < 25 || members.empty()) {
        Member m;
        ZEV_ASSERT_OK(a.appendBlank());
        ZEV_ASSERT_OK(putAll(a, m, v));
        members.push_back(m);
        continue;
      }
      uint32_t r = 1 + static_cast<uint32_t>(v.below(static_cast<int>(members.size())));
      Member& m = members[r - 1];
      ZEV_ASSERT_OK(a.goTo(r));
      if (kind < 70) {
        for (int n = 1 + v.below(3); n > 0; --n) ZEV_ASSERT_OK(putField(a, m, v.below(6), v));
      } else if (kind < 83) {
        ZEV_ASSERT_OK(a.deleteRecord());
        m.deleted = true;
      } else if (kind < 96) {
        ZEV_ASSERT_OK(a.recall());
        m.deleted = false;
      } else if (kind < 98) {
        ZEV_ASSERT_OK(a.putText("NAME", m.name));  // the same value again
      } else {
        ZEV_ASSERT_OK(a.pack());
        std::erase_if(members, [](const Member& x) { return x.deleted; });
      }
    }
    ZEV_ASSERT_OK(a.commit());
    ASSERT_TRUE(ordersMatch(a, members, "batch " + std::to_string(batch)));
  }
  ZEV_ASSERT_OK(env.closeAll());

  // A fresh process reads the same orders and finds the files sound.
  auto verify = test::runZevdb({"verify", (dir / "MITGL.DBF").string(), "--index", "RNORT.NTX,RNANZ.NTX"}, true);
  EXPECT_EQ(verify.exitCode, 0) << verify.out;
  for (const auto& c : tagCases(members)) {
    auto r = test::runZevdb({"dump", (dir / "MITGL.DBF").string(), "--tag", c.model.tag, "--deleted", "--index",
                             "RNORT.NTX,RNANZ.NTX", "--columns", "NAME"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<uint32_t> got;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) got.push_back(static_cast<uint32_t>(std::stoul(line)));
    EXPECT_EQ(got, test::expectedWalk(c.model, static_cast<uint32_t>(members.size()))) << c.model.tag;
  }
}

// One workstation of the two-process test: appends, changes, deletes and
// recalls under record locks; a record the other one holds is skipped.
TEST(RandomOrders, ChildWritesUnderRecordLocks) {
  const char* spec = std::getenv(kChildVariable);
  if (!spec) GTEST_SKIP() << "runs only as a child of RandomOrders.TwoWorkstationsWriteAtOnce";
  std::string s = spec;
  std::filesystem::path dir = s.substr(0, s.rfind('|'));
  unsigned id = static_cast<unsigned>(std::stoi(s.substr(s.rfind('|') + 1)));

  Environment env;
  env.setHardCommit(false);
  StandardIndexes::install(env);
  WorkArea* area = nullptr;
  ZEV_ASSERT_OK(openShared(env, dir, &area, false));
  WorkArea& a = *area;
  Values v(1000 + id);
  int busy = 0, appended = 0;
  for (int op = 0; op < 400; ++op) {
    int kind = v.below(100);
    if (kind < 30) {
      Member m;
      ZEV_ASSERT_OK(a.appendBlank());
      ZEV_ASSERT_OK(putAll(a, m, v));
      ZEV_ASSERT_OK(a.unlockAll());
      ++appended;
      continue;
    }
    auto count = a.lastRec();
    ASSERT_TRUE(count);
    uint32_t r = 1 + static_cast<uint32_t>(v.below(static_cast<int>(*count)));
    Status lock = a.lockRecord(r);
    if (lock.code() == StatusCode::Locked) {
      ++busy;
      continue;
    }
    ZEV_ASSERT_OK(lock);
    ZEV_ASSERT_OK(a.goTo(r));
    Member scratch;
    if (kind < 75) {
      for (int n = 1 + v.below(3); n > 0; --n) ZEV_ASSERT_OK(putField(a, scratch, v.below(6), v));
    } else if (kind < 88) {
      ZEV_ASSERT_OK(a.deleteRecord());
    } else {
      ZEV_ASSERT_OK(a.recall());
    }
    ZEV_ASSERT_OK(a.unlockAll());
  }
  ZEV_ASSERT_OK(env.closeAll());
  std::ofstream(dir / ("child-" + std::to_string(id) + ".txt")) << appended;
  std::printf("writer %u: %d records were locked by the other\n", id, busy);
}

TEST(RandomOrders, TwoWorkstationsWriteAtOnce) {
  test::TempDir dir;
  createIndexedTable(dir.path(), 40, 5, nullptr);
  if (HasFatalFailure()) return;

  ASSERT_NO_FATAL_FAILURE(
      runWriterProcesses("RandomOrders.ChildWritesUnderRecordLocks", kChildVariable, dir.path(), 2));
  size_t appended = 0;
  for (int id = 0; id < 2; ++id) {
    std::ifstream in(dir / ("child-" + std::to_string(id) + ".txt"));
    size_t n = 0;
    ASSERT_TRUE(in >> n) << "writer " << id << " left no result";
    appended += n;
  }

  Environment env;
  StandardIndexes::install(env);
  WorkArea* area = nullptr;
  ZEV_ASSERT_OK(openShared(env, dir.path(), &area, true));
  auto members = readMembers(*area);
  EXPECT_EQ(members.size(), 40u + appended);
  EXPECT_TRUE(ordersMatch(*area, members, "after both writers"));
}

}  // namespace
}  // namespace zev::xbase
