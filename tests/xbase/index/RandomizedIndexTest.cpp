// Long random sequences of appends, key changes and deletions (and
// rebuilds) on a CDX file with several kinds of tags and on two NTX files,
// compared after every batch with an in-memory model, through the writer and
// through a second reader that must notice every change.
#include <optional>
#include <random>

#include "IndexFixtures.h"
#include "TreeModel.h"
#include "base/CodePage.h"
#include "base/Cp850Collation.h"
#include "gtest/gtest.h"
#include "support/TempDir.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/IndexVerifier.h"
#include "xbase/index/KeyEncoder.h"
#include "xbase/index/NtxFile.h"

namespace zev::test {
namespace {

using namespace zev::xbase::idx;

struct Member {
  std::string name;  // CP850
  int quarters = 0;  // amount in quarter euros
  int32_t julian = 0;
  bool active = false;
  std::string note;  // long text key
  bool alive = false;
};

class RandomMembers {
 public:
  explicit RandomMembers(uint32_t seed) : rng_(seed) {}
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  Member make() {
    static const std::vector<std::string> names = {
        "MÜLLER", "MUELLER", "Müller", "GROß", "GROSS", "ÖZTÜRK", "ÄBERSOLD", "SCHMIDT", "Schmidt",
        "ÇELIK",  "VON ABEL", "",      "ÅBERG", "ZWEIG",  "ABEL",   "ÜBEL",     "éCOLE"};
    Member m;
    m.name = utf8ToCp850(names[pick(static_cast<int>(names.size()))]) + std::to_string(pick(40));
    m.quarters = pick(4001) - 2000;
    m.julian = pick(10) == 0 ? 0 : 2440000 + pick(20000);
    m.active = pick(3) != 0;
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8E\x99\x9A\xE1 ";
    for (int i = 0, n = 20 + pick(100); i < n; ++i) m.note += letters[pick(static_cast<int>(letters.size()))];
    m.alive = true;
    return m;
  }

 private:
  std::mt19937 rng_;
};

// One index order under test: the tree, the model, and how a member's key
// is formed (nullopt: the member has no key, as with a false FOR condition).
struct Order {
  KeyTree* tree;
  std::unique_ptr<TreeModel> model;
  std::function<std::optional<std::string>(const Member&)> key;
};

TEST(RandomizedIndex, TagsStayEqualToTheModelThroughLongRandomRuns) {
  TempDir dir;
  CdxOpenOptions copt;
  copt.keyTypeOf = [](const std::string& tag, const CdxTag::Header&) {
    return tag == "TAMOUNT" ? KeyType::Numeric : tag == "TDATE" ? KeyType::Date : KeyType::Character;
  };
  auto cdx = CdxFile::create(Platform::system(), dir / "MITGL.CDX", copt);
  ASSERT_TRUE(cdx) << cdx.status().message();
  auto add = [&](TagSpec s) {
    auto t = (*cdx)->addTag(s);
    EXPECT_TRUE(t) << t.status().message();
    return *t;
  };
  CdxTag* tName = add({"TNAME", "UPPER(NAME)", "", KeyType::Character, 30, 0, false, false});
  CdxTag* tAmount = add({"TAMOUNT", "BETRAG", "", KeyType::Numeric, 8, 0, false, false});
  CdxTag* tDate = add({"TDATE", "EINTRITT", "", KeyType::Date, 8, 0, false, true});
  CdxTag* tUniq = add({"TUNIQ", "LEFT(NAME,6)", "", KeyType::Character, 6, 0, true, false});
  CdxTag* tLong = add({"TLONG", "NOTIZ", "AKTIV", KeyType::Character, 120, 0, false, false});

  NtxOpenOptions nopt;
  auto n1 = NtxFile::create(Platform::system(), dir / "NNOTIZ.NTX",
                            {"NNOTIZ", "NOTIZ", "", KeyType::Character, 100, 0, false, false}, nopt);
  auto n2 = NtxFile::create(Platform::system(), dir / "NBETRAG.NTX",
                            {"NBETRAG", "BETRAG", "", KeyType::Numeric, 10, 2, false, true}, nopt);
  ASSERT_TRUE(n1 && n2);

  KeyEncoder cdxNum(KeyEncoder::Format::Cdx, KeyType::Numeric, 8);
  KeyEncoder ntxNum(KeyEncoder::Format::Ntx, KeyType::Numeric, 10, 2);
  std::vector<Order> orders;
  auto order = [&](KeyTree& t, uint8_t fill, std::function<std::optional<std::string>(const Member&)> key) {
    orders.push_back({&t, std::make_unique<TreeModel>(t.ordering(), t.keyLength(), t.unique(), fill), std::move(key)});
  };
  order(*tName, ' ', [](const Member& m) { return Cp850Collation::toUpper(m.name); });
  order(*tAmount, 0, [&](const Member& m) { return cdxNum.number(m.quarters / 4.0); });
  order(*tDate, 0, [&](const Member& m) { return KeyEncoder::cdxDouble(m.julian); });
  order(*tUniq, ' ', [](const Member& m) { return m.name.substr(0, 6); });
  order(*tLong, ' ', [](const Member& m) -> std::optional<std::string> {
    if (!m.active) return std::nullopt;
    return m.note;
  });
  order(**n1, ' ', [](const Member& m) { return m.note; });
  order(**n2, ' ', [&](const Member& m) { return ntxNum.number(m.quarters / 4.0); });

  // A second reader of the same files sees every change.
  auto reader = CdxFile::open(Platform::system(), dir / "MITGL.CDX", copt);
  ASSERT_TRUE(reader);

  RandomMembers gen(20261212);
  std::vector<Member> table(1);  // record numbers start at 1
  auto apply = [&](uint32_t recno, const Member* before, const Member* after) {
    WriteTxn txn(tName->file());
    ASSERT_TRUE(txn.status());
    for (Order& o : orders) {
      auto oldKey = before ? o.key(*before) : std::nullopt;
      auto newKey = after ? o.key(*after) : std::nullopt;
      if (oldKey == newKey) continue;
      if (oldKey) {
        auto r = o.tree->remove(*oldKey, recno);
        ASSERT_TRUE(r) << r.status().message();
        o.model->remove(*oldKey, recno);
      }
      if (newKey) {
        auto r = o.tree->insert(*newKey, recno);
        ASSERT_TRUE(r) << r.status().message();
        o.model->insert(*newKey, recno);
      }
    }
    ASSERT_TRUE(txn.commit());
  };
  auto checkAll = [&](const std::string& when) {
    for (Order& o : orders) o.model->expectMatches(*o.tree, when);
    for (size_t i = 0; i < 5; ++i) orders[i].model->expectMatches(*(*reader)->tags()[i], when + " (reader)");
  };
  int deepestCdx = 0, deepestNtx = 0;
  auto verifyAll = [&]() {
    auto v = IndexVerifier::verify(**cdx);
    ASSERT_TRUE(v) << v.status().message();
    for (const auto& t : v->trees) deepestCdx = std::max(deepestCdx, t.depth);
    for (NtxFile* n : {n1->get(), n2->get()}) {
      auto w = IndexVerifier::verify(*n);
      ASSERT_TRUE(w) << w.status().message();
      deepestNtx = std::max(deepestNtx, w->trees[0].depth);
    }
  };
  auto rebuild = [&](Order& o) {
    KeyBatch batch(o.tree->keyLength(), o.tree == tAmount || o.tree == tDate ? 0 : ' ');
    for (uint32_t r = 1; r < table.size(); ++r)
      if (table[r].alive)
        if (auto k = o.key(table[r])) batch.add(*k, r);
    Status s = o.tree == n1->get() ? (*n1)->build(batch, {})
               : o.tree == n2->get() ? (*n2)->build(batch, {})
                                     : static_cast<CdxTag*>(o.tree)->build(batch, {});
    ASSERT_TRUE(s) << s.message();
    o.model->clear();
    for (uint32_t r = 1; r < table.size(); ++r)
      if (table[r].alive)
        if (auto k = o.key(table[r])) o.model->insert(*k, r);
  };

  // Grow, shrink almost to nothing, grow again.
  const std::vector<std::pair<size_t, int>> phases = {{1200, 1500}, {60, 1500}, {800, 1000}};
  int step = 0;
  for (auto [target, ops] : phases) {
    for (int i = 0; i < ops; ++i, ++step) {
      size_t alive = 0;
      for (const Member& m : table) alive += m.alive;
      int dice = gen.pick(100);
      bool grow = alive < target;
      if ((grow && dice < 60) || alive == 0) {
        table.push_back(gen.make());
        apply(static_cast<uint32_t>(table.size() - 1), nullptr, &table.back());
      } else {
        uint32_t r = 1 + static_cast<uint32_t>(gen.pick(static_cast<int>(table.size() - 1)));
        while (!table[r].alive) r = r % (table.size() - 1) + 1;
        Member before = table[r];
        if (dice < 80 && grow) {
          Member changed = gen.make();
          if (gen.pick(2)) changed.note = before.note;  // only some keys change
          table[r] = changed;
          apply(r, &before, &table[r]);
        } else {
          table[r].alive = false;
          apply(r, &before, nullptr);
        }
      }
      if (HasFatalFailure()) return;
      if (step % 300 == 299) {
        checkAll("after step " + std::to_string(step));
        if (HasFatalFailure()) return;
      }
      if (step % 900 == 899) verifyAll();
      if (step == 1700) rebuild(orders[0]);
      if (step == 3300)
        for (Order& o : orders) rebuild(o);
    }
  }
  checkAll("at the end");
  verifyAll();
  // The runs went through splits and merges of several levels.
  EXPECT_GE(deepestCdx, 4);
  EXPECT_GE(deepestNtx, 3);
}

}  // namespace
}  // namespace zev::test
