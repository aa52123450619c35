// The index files as the table engine sees them: orders a work area moves
// by, starting from whatever record it stands on, and the maintenance calls
// around record changes. The work area here is a small table in memory; the
// keys come from a KeySource that reads fields (the expression language will
// take its place).
#include <map>

#include "IndexFixtures.h"
#include "base/CodePage.h"
#include "base/Cp850Collation.h"
#include "gtest/gtest.h"
#include "support/TempDir.h"
#include "xbase/index/IndexFileBag.h"
#include "xbase/index/IndexVerifier.h"

namespace zev::test {
namespace {

using namespace zev::xbase;
using namespace zev::xbase::idx;

// Members with NAME C10, BEITRAG N7.2, EINTRITT D, AKTIV L.
class MemberTable final : public RecordSource, public TableScan {
 public:
  MemberTable() {
    fields_ = {{"NAME", 'C', 10, 0, 1}, {"BEITRAG", 'N', 7, 2, 11}, {"EINTRITT", 'D', 8, 0, 18}, {"AKTIV", 'L', 1, 0, 26}};
  }
  uint32_t add(const std::string& nameUtf8, const std::string& amount, const std::string& dtos, bool active) {
    records_.push_back(format(nameUtf8, amount, dtos, active));
    return static_cast<uint32_t>(records_.size());
  }
  void set(uint32_t r, const std::string& nameUtf8, const std::string& amount, const std::string& dtos, bool active) {
    records_[r - 1] = format(nameUtf8, amount, dtos, active);
  }
  void go(uint32_t r) { cur_ = r == 0 ? static_cast<uint32_t>(records_.size()) + 1 : r; }

  const std::string& alias() const override { return alias_; }
  const std::vector<FieldDef>& fieldDefs() const override { return fields_; }
  int fieldIndex(std::string_view n) const override {
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].name == n) return static_cast<int>(i);
    return -1;
  }
  const uint8_t* recordBytes() const override {
    return reinterpret_cast<const uint8_t*>(eof() ? blank_.data() : records_[cur_ - 1].data());
  }
  size_t recordLength() const override { return 27; }
  Result<std::string> memoBytes(int) const override { return std::string(); }
  uint32_t recNo() const override { return cur_; }
  uint32_t recCount() const override { return static_cast<uint32_t>(records_.size()); }
  bool isDeleted() const override { return false; }
  bool eof() const override { return cur_ > records_.size(); }
  bool bof() const override { return false; }
  bool found() const override { return false; }

  Status scan(const std::function<Status(const RecordSource&)>& visit) override {
    uint32_t keep = cur_;
    for (uint32_t r = 1; r <= records_.size(); ++r) {
      cur_ = r;
      ZEV_RETURN_IF_ERROR(visit(*this));
    }
    cur_ = keep;
    return Status::ok();
  }

 private:
  static std::string format(const std::string& nameUtf8, const std::string& amount, const std::string& dtos, bool a) {
    std::string n = utf8ToCp850(nameUtf8);
    n.resize(10, ' ');
    std::string b = std::string(7 - amount.size(), ' ') + amount;
    return " " + n + b + (dtos.empty() ? std::string(8, ' ') : dtos) + (a ? "T" : "F");
  }
  std::string alias_ = "MITGL";
  std::vector<FieldDef> fields_;
  std::vector<std::string> records_;
  std::string blank_ = std::string(27, ' ');
  uint32_t cur_ = 1;
};

// Keys straight from one field: UPPER() of a text field, a number, a date;
// an optional logical field as FOR condition.
class FieldKeys final : public KeySource {
 public:
  FieldKeys(const OrderDescription& d, std::string field, std::string forField)
      : field_(std::move(field)), for_(std::move(forField)), d_(d) {}
  KeyType type() const override {
    return field_ == "BEITRAG" ? KeyType::Numeric : field_ == "EINTRITT" ? KeyType::Date : KeyType::Character;
  }
  Result<std::string> key(const RecordSource& rec) override {
    const FieldDef& f = rec.fieldDefs()[rec.fieldIndex(field_)];
    std::string raw(reinterpret_cast<const char*>(rec.recordBytes()) + f.offset, f.len);
    KeyEncoder enc(d_.format, type(), d_.keyLength, d_.decimals);
    switch (type()) {
      case KeyType::Numeric: return enc.number(Decimal::parse(raw).value_or(Decimal()));
      case KeyType::Date: return enc.date(Date::fromDtos(raw));
      default: return enc.text(Cp850Collation::toUpper(raw));
    }
  }
  Result<bool> accepts(const RecordSource& rec) override {
    if (for_.empty()) return true;
    const FieldDef& f = rec.fieldDefs()[rec.fieldIndex(for_)];
    return rec.recordBytes()[f.offset] == 'T';
  }

 private:
  std::string field_, for_;
  OrderDescription d_;
};

KeySourceFactory fieldKeys() {
  return [](const OrderDescription& d) -> Result<std::unique_ptr<KeySource>> {
    std::string field = d.keyExpression;
    if (field.rfind("UPPER(", 0) == 0) field = field.substr(6, field.size() - 7);
    return std::unique_ptr<KeySource>(new FieldKeys(d, field, d.forExpression));
  };
}

// Walks an order the way a work area does: from record to record.
std::vector<uint32_t> walk(OrderSource& o, MemberTable& t) {
  std::vector<uint32_t> out;
  auto r = o.top();
  EXPECT_TRUE(r);
  while (r && *r != 0 && out.size() < 100) {
    out.push_back(*r);
    t.go(*r);
    r = o.skip(t, 1);
    EXPECT_TRUE(r) << r.status().message();
  }
  return out;
}

class OrdersOfATable : public ::testing::Test {
 protected:
  void SetUp() override {
    t.add("Müller", "96.00", "20200101", true);    // 1
    t.add("Abel", "48.50", "19990315", true);      // 2
    t.add("Özdemir", "-5.00", "", false);          // 3
    t.add("Mueller", "96.00", "20210701", true);   // 4
    t.add("Zweig", "0.00", "20200101", true);      // 5
    t.add("Bauer", "120.00", "20240601", false);   // 6
    auto cdx = CdxFile::create(Platform::system(), dir / "MITGL.CDX", CdxOpenOptions{});
    ASSERT_TRUE(cdx);
    ASSERT_TRUE((*cdx)->addTag({"INAME", "UPPER(NAME)", "", KeyType::Character, 10, 0, false, false}));
    ASSERT_TRUE((*cdx)->addTag({"IBEITRAG", "BEITRAG", "", KeyType::Numeric, 8, 0, false, false}));
    ASSERT_TRUE((*cdx)->addTag({"IEINTR", "EINTRITT", "", KeyType::Date, 8, 0, false, true}));
    ASSERT_TRUE((*cdx)->addTag({"IAKTIV", "UPPER(NAME)", "AKTIV", KeyType::Character, 10, 0, false, false}));
    cdx->reset();
    ASSERT_TRUE(NtxFile::create(Platform::system(), dir / "MIBEITR.NTX",
                                {"MIBEITR", "BEITRAG", "", KeyType::Numeric, 7, 2, false, true}, NtxOpenOptions{}));
    IndexOpenRequest req;
    req.file = dir / "MITGL.CDX";
    req.area = &t;
    req.structural = true;
    auto b = IndexFileBag::openCdx(req, fieldKeys());
    ASSERT_TRUE(b) << b.status().message();
    bag = std::move(b.value());
    req.file = dir / "MIBEITR.NTX";
    req.structural = false;
    auto n = IndexFileBag::openNtx(req, fieldKeys());
    ASSERT_TRUE(n) << n.status().message();
    ntx = std::move(n.value());
    ASSERT_TRUE(bag->afterPack(t));  // INDEX ON for all tags
    ASSERT_TRUE(ntx->afterPack(t));
  }
  OrderSource& order(const char* name) {
    for (size_t i = 0; i < bag->orderCount(); ++i)
      if (bag->order(i)->tagName() == name) return *bag->order(i);
    throw std::runtime_error(name);
  }

  TempDir dir;
  MemberTable t;
  std::unique_ptr<IndexFileBag> bag, ntx;
};

TEST_F(OrdersOfATable, WorkAreaWalksEveryOrderFromRecordToRecord) {
  ASSERT_EQ(bag->orderCount(), 4u);
  EXPECT_EQ(bag->order(0)->tagName(), "INAME");
  EXPECT_EQ(order("IEINTR").keyType(), 'D');
  EXPECT_TRUE(order("IEINTR").isDescending());
  // Ö sorts between O and P, Ä between A and B.
  EXPECT_EQ(walk(order("INAME"), t), (std::vector<uint32_t>{2, 6, 4, 1, 3, 5}));
  EXPECT_EQ(walk(order("IBEITRAG"), t), (std::vector<uint32_t>{3, 5, 2, 1, 4, 6}));
  EXPECT_EQ(walk(order("IEINTR"), t), (std::vector<uint32_t>{6, 4, 5, 1, 2, 3}));
  EXPECT_EQ(walk(order("IAKTIV"), t), (std::vector<uint32_t>{2, 4, 1, 5}));
  EXPECT_EQ(walk(*ntx->order(0), t), (std::vector<uint32_t>{6, 1, 4, 2, 5, 3}));

  // From a record the FOR condition leaves out (Özdemir is not active, Bauer
  // neither): the neighbours of where its key would be.
  t.go(6);
  EXPECT_EQ(*order("IAKTIV").skip(t, 1), 4u);
  EXPECT_EQ(*order("IAKTIV").skip(t, -1), 2u);
  EXPECT_EQ(*order("IAKTIV").keyNo(t), 0u);
  // Off either end.
  t.go(5);
  EXPECT_EQ(*order("INAME").skip(t, 1), 0u);
  t.go(2);
  EXPECT_EQ(*order("INAME").skip(t, -1), 0u);
  t.go(0);  // end of file: one back is the last key
  EXPECT_EQ(*order("INAME").skip(t, -1), 5u);
}

TEST_F(OrdersOfATable, SeeksScopesAndPositions) {
  OrderSource& name = order("INAME");
  auto s = name.seek(SeekKey::ofText(utf8ToCp850("MÜ")), {});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->found);
  EXPECT_EQ(s->recNo, 1u);
  s = name.seek(SeekKey::ofText("MA"), {true, false});
  EXPECT_FALSE(s->found);
  EXPECT_EQ(s->recNo, 4u);  // MUELLER
  s = name.seek(SeekKey::ofText("ZZ"), {});
  EXPECT_EQ(s->recNo, 0u);
  EXPECT_FALSE(name.seek(SeekKey::ofNumber(Decimal::fromInt(5)), {}));  // wrong type

  OrderSource& amount = order("IBEITRAG");
  s = amount.seek(SeekKey::ofNumber(*Decimal::parse("96")), {false, true});
  EXPECT_TRUE(s->found);
  EXPECT_EQ(s->recNo, 4u);  // the last of the two
  s = ntx->order(0)->seek(SeekKey::ofNumber(*Decimal::parse("50")), {true, false});
  EXPECT_EQ(s->recNo, 2u);  // descending: the next smaller amount, 48.50
  s = order("IEINTR").seek(SeekKey::ofDate(Date::fromYmd(2020, 1, 1)), {});
  EXPECT_EQ(s->recNo, 5u);  // descending: the higher record first

  t.go(1);
  EXPECT_TRUE(*name.matches(t, SeekKey::ofText("M")));
  EXPECT_FALSE(*name.matches(t, SeekKey::ofText("MUE")));

  EXPECT_EQ(*name.keyCount(), 6u);
  EXPECT_EQ(*name.keyNo(t), 4u);
  EXPECT_EQ(*name.recNoAtKeyNo(2), 6u);
  ASSERT_TRUE(name.setScope(SeekKey::ofText("B"), SeekKey::ofText("M")));
  EXPECT_EQ(*name.keyCount(), 3u);  // BAUER, MUELLER, MÜLLER
  EXPECT_EQ(*name.top(), 6u);
  EXPECT_EQ(*name.bottom(), 1u);
  EXPECT_EQ(*name.keyNo(t), 3u);
  EXPECT_EQ(*name.recNoAtKeyNo(4), 0u);
  EXPECT_EQ(walk(name, t), (std::vector<uint32_t>{6, 4, 1}));
  name.clearScope();
  EXPECT_EQ(*name.keyCount(), 6u);
}

TEST_F(OrdersOfATable, ChangesAppendsPackAndZapKeepEveryOrderCurrent) {
  // The clerk renames Abel and makes Bauer active.
  t.go(2);
  ASSERT_TRUE(bag->beforeChange(t));
  ASSERT_TRUE(ntx->beforeChange(t));
  t.set(2, "Zander", "48.50", "19990315", true);
  ASSERT_TRUE(bag->afterWrite(t));
  ASSERT_TRUE(ntx->afterWrite(t));
  t.go(6);
  ASSERT_TRUE(bag->beforeChange(t));
  ASSERT_TRUE(ntx->beforeChange(t));
  t.set(6, "Bauer", "10.00", "20240601", true);
  ASSERT_TRUE(bag->afterWrite(t));
  ASSERT_TRUE(ntx->afterWrite(t));
  EXPECT_EQ(walk(order("INAME"), t), (std::vector<uint32_t>{6, 4, 1, 3, 2, 5}));
  EXPECT_EQ(walk(order("IAKTIV"), t), (std::vector<uint32_t>{6, 4, 1, 2, 5}));
  EXPECT_EQ(walk(order("IBEITRAG"), t), (std::vector<uint32_t>{3, 5, 6, 2, 1, 4}));

  uint32_t r = t.add("Ärger", "1.00", "20250101", true);
  t.go(r);
  ASSERT_TRUE(bag->afterAppend(t));
  ASSERT_TRUE(ntx->afterAppend(t));
  EXPECT_EQ(walk(order("INAME"), t), (std::vector<uint32_t>{7, 6, 4, 1, 3, 2, 5}));
  EXPECT_EQ(walk(*ntx->order(0), t), (std::vector<uint32_t>{1, 4, 2, 6, 7, 5, 3}));
  EXPECT_TRUE(IndexVerifier::verify(*bag->cdx()));

  ASSERT_TRUE(bag->afterZap());
  EXPECT_EQ(*order("INAME").top(), 0u);
  EXPECT_EQ(*order("INAME").keyCount(), 0u);
  ASSERT_TRUE(bag->afterPack(t));
  EXPECT_EQ(*order("INAME").keyCount(), 7u);
  EXPECT_TRUE(bag->flush());
  EXPECT_TRUE(IndexVerifier::verify(*bag->cdx()));
}

TEST_F(OrdersOfATable, IndexOnAddsATagToTheOpenFile) {
  OrderDescription d;
  d.keyExpression = "EINTRITT";
  d.keyLength = 8;
  auto keys = fieldKeys()(d);
  ASSERT_TRUE(keys);
  auto o = bag->addOrder({"ieintr2", "EINTRITT", "", KeyType::Date, 8, 0, false, false}, std::move(keys.value()), t, {});
  ASSERT_TRUE(o) << o.status().message();
  EXPECT_EQ((*o)->tagName(), "IEINTR2");
  EXPECT_EQ(bag->orderCount(), 5u);
  EXPECT_EQ(bag->order(4), *o);
  EXPECT_EQ(walk(**o, t), (std::vector<uint32_t>{3, 2, 1, 5, 4, 6}));  // the empty date first
  EXPECT_TRUE(IndexVerifier::verify(*bag->cdx()));
}

}  // namespace
}  // namespace zev::test
