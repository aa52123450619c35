// What the fixture tables' expected-results files say about their orders,
// and small helpers to open the fixture indexes and read orders back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Json.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/KeyEncoder.h"
#include "xbase/index/OrderCursor.h"

namespace zev::test {

struct FixtureOrder {
  std::string tag;
  char keyType = 'C';
  uint16_t keySize = 0;
  bool descending = false;
  bool unique = false;
  std::string keyExpr, forExpr;
  uint64_t keyCount = 0;
  std::vector<uint32_t> recnos;  // expected walk
};

struct FixtureTable {
  std::string name;
  uint32_t recCount = 0;
  std::vector<FixtureOrder> orders;  // in order-number sequence
  std::vector<Json> seeks;
  const FixtureOrder* order(const std::string& tag) const;
};

FixtureTable loadFixtureTable(const std::string& name);

// Open options that give every fixture tag its key type.
xbase::idx::CdxOpenOptions fixtureCdxOptions(const FixtureTable& t, bool shared = true, bool readOnly = true);

// Record numbers of a whole order, read from the index only.
std::vector<uint32_t> walkOrder(xbase::idx::OrderCursor& c);
std::vector<uint32_t> walkBackwards(xbase::idx::OrderCursor& c);
// The order walks forwards and backwards through the recorded records and
// counts the recorded number of keys.
void expectRecordedWalk(xbase::idx::OrderCursor& c, const FixtureOrder& o);

// The key bytes a fixture seek searches for.
std::string seekBytes(const Json& seek, const xbase::idx::KeyEncoder& enc);
// The key of the current entry as the expected-results files write it.
std::string keyText(const std::string& key, const xbase::idx::KeyEncoder& enc);
std::string expectedKeyText(const Json& keyval, const xbase::idx::KeyEncoder& enc);

xbase::idx::KeyType keyTypeOf(char c);

}  // namespace zev::test
