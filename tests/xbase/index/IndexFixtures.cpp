#include "IndexFixtures.h"

#include <algorithm>
#include <cstdio>

#include "base/CodePage.h"
#include "gtest/gtest.h"
#include "support/TempDir.h"

namespace zev::test {

using namespace zev::xbase::idx;

const FixtureOrder* FixtureTable::order(const std::string& tag) const {
  for (const auto& o : orders)
    if (o.tag == tag) return &o;
  return nullptr;
}

KeyType keyTypeOf(char c) {
  switch (c) {
    case 'N': return KeyType::Numeric;
    case 'D': return KeyType::Date;
    case 'L': return KeyType::Logical;
    default: return KeyType::Character;
  }
}

FixtureTable loadFixtureTable(const std::string& name) {
  FixtureTable t;
  t.name = name;
  Json header = Json::parseFile(fixturePath("xbase/" + name + ".header.json").string());
  t.recCount = static_cast<uint32_t>(header["reccount"].number);
  std::map<std::string, std::vector<uint32_t>> walks;
  for (const Json& o : Json::parseLines(fixturePath("xbase/" + name + ".orders.jsonl").string())) {
    std::vector<uint32_t> r;
    for (const Json& n : o["recnos"].items) r.push_back(static_cast<uint32_t>(n.number));
    walks[o["tag"].text] = std::move(r);
  }
  for (const Json& o : header["orders"].items) {
    FixtureOrder fo;
    fo.tag = o["tag"].text;
    fo.keyType = o["keytype"].text.empty() ? 'C' : o["keytype"].text[0];
    fo.keySize = static_cast<uint16_t>(o["keysize"].number);
    fo.descending = o["descending"].boolean;
    fo.unique = o["unique"].boolean;
    fo.keyExpr = o["key"].text;
    fo.forExpr = o["for"].text;
    fo.keyCount = static_cast<uint64_t>(o["keycount"].number);
    fo.recnos = walks[fo.tag];
    t.orders.push_back(std::move(fo));
  }
  t.seeks = Json::parseLines(fixturePath("xbase/" + name + ".seeks.jsonl").string());
  return t;
}

CdxOpenOptions fixtureCdxOptions(const FixtureTable& t, bool shared, bool readOnly) {
  CdxOpenOptions o;
  o.shared = shared;
  o.readOnly = readOnly;
  std::map<std::string, KeyType> types;
  for (const auto& ord : t.orders) types[ord.tag] = keyTypeOf(ord.keyType);
  o.keyTypeOf = [types](const std::string& tag, const CdxTag::Header&) {
    auto it = types.find(tag);
    return it == types.end() ? KeyType::Character : it->second;
  };
  return o;
}

std::vector<uint32_t> walkOrder(OrderCursor& c) {
  std::vector<uint32_t> r;
  Status s = c.goTop();
  EXPECT_TRUE(s) << s.message();
  while (s && !c.eof()) {
    r.push_back(c.recno());
    s = c.skip(1);
    EXPECT_TRUE(s) << s.message();
  }
  return r;
}

std::vector<uint32_t> walkBackwards(OrderCursor& c) {
  std::vector<uint32_t> r;
  Status s = c.goBottom();
  EXPECT_TRUE(s) << s.message();
  while (s && !c.eof()) {
    r.push_back(c.recno());
    s = c.skip(-1);
    EXPECT_TRUE(s) << s.message();
    if (c.bof()) break;
  }
  return r;
}

void expectRecordedWalk(OrderCursor& c, const FixtureOrder& o) {
  EXPECT_EQ(walkOrder(c), o.recnos);
  std::vector<uint32_t> back = walkBackwards(c);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, o.recnos);
  auto count = c.keyCount();
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, o.keyCount);
}

static std::string fromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

std::string seekBytes(const Json& seek, const KeyEncoder& enc) {
  const std::string type = seek["keytype"].text;
  const Json& key = seek["key"];
  if (type == "N") return enc.number(key.number);
  if (type == "D") {
    if (enc.format() == KeyEncoder::Format::Cdx) return enc.date(Date::fromDtos(key.text));
    return key.text.empty() ? std::string(8, ' ') : key.text;
  }
  if (!seek["key_cp850_hex"].isNull()) return fromHex(seek["key_cp850_hex"].text);
  return utf8ToCp850(key.text);
}

static std::string numberText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

std::string keyText(const std::string& key, const KeyEncoder& enc) {
  switch (enc.type()) {
    case KeyType::Numeric: return numberText(enc.decodeNumber(key));
    case KeyType::Date: {
      Date d = enc.decodeDate(key);
      return d.isEmpty() ? "" : d.toDtos();
    }
    default: return cp850ToUtf8(key);
  }
}

std::string expectedKeyText(const Json& keyval, const KeyEncoder& enc) {
  if (enc.type() == KeyType::Numeric) return numberText(keyval.number);
  return keyval.text;
}

}  // namespace zev::test
