#include "TreeModel.h"

#include <algorithm>

#include "gtest/gtest.h"

namespace zev::test {

using namespace zev::xbase::idx;

std::string TreeModel::padded(const std::string& key) const {
  std::string k = key.substr(0, keyLength_);
  k.resize(keyLength_, static_cast<char>(fill_));
  return k;
}

std::string TreeModel::sortKey(const std::string& key) const {
  std::string s(keyLength_, '\0');
  ordering_.sortBytes(key, reinterpret_cast<uint8_t*>(s.data()));
  return s;
}

void TreeModel::insert(const std::string& raw, uint32_t recno) {
  std::string key = padded(raw), sk = sortKey(key);
  if (unique_ && keys_.count(sk)) return;
  if (entries_.emplace(std::make_pair(sk, recno), key).second) ++keys_[sk];
}

void TreeModel::remove(const std::string& raw, uint32_t recno) {
  std::string key = padded(raw), sk = sortKey(key);
  if (entries_.erase({sk, recno}) && --keys_[sk] == 0) keys_.erase(sk);
}

std::vector<std::pair<std::string, uint32_t>> TreeModel::pairs() const {
  std::vector<std::pair<std::string, uint32_t>> out;
  for (const auto& [k, key] : entries_) out.emplace_back(key, k.second);
  return out;
}

void TreeModel::expectMatches(KeyTree& tree, const std::string& what) const {
  SCOPED_TRACE(what);
  std::vector<std::pair<std::string, uint32_t>> want = pairs();
  std::vector<std::pair<std::string, uint32_t>> got;
  auto it = tree.iterator();
  ASSERT_TRUE(it->first());
  while (it->valid() && got.size() <= want.size()) {
    got.emplace_back(it->key(), it->recno());
    ASSERT_TRUE(it->next());
  }
  ASSERT_EQ(got.size(), want.size());
  ASSERT_TRUE(got == want) << "stored order differs";
  auto count = tree.count();
  ASSERT_TRUE(count) << count.status().message();
  EXPECT_EQ(*count, want.size());

  // Logical walks through the cursor, forwards and backwards.
  OrderCursor c(tree);
  std::vector<uint32_t> logical;
  for (const auto& p : want) logical.push_back(p.second);
  if (tree.navigatesBackwards()) std::reverse(logical.begin(), logical.end());
  std::vector<uint32_t> walked;
  ASSERT_TRUE(c.goTop());
  while (!c.eof() && walked.size() <= logical.size()) {
    walked.push_back(c.recno());
    ASSERT_TRUE(c.skip(1));
  }
  EXPECT_EQ(walked, logical);
  // Positions at a few places.
  for (size_t pos : {size_t{1}, logical.size() / 2, logical.size()}) {
    if (pos == 0 || pos > logical.size()) continue;
    ASSERT_TRUE(c.goToKeyNo(pos));
    EXPECT_EQ(c.recno(), logical[pos - 1]) << "key no " << pos;
    auto no = c.keyNo();
    ASSERT_TRUE(no);
    EXPECT_EQ(*no, pos);
  }
}

}  // namespace zev::test
