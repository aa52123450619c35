// One order of an index file as a work area navigates by it (the table
// engine's OrderSource): the cursor over the order's key tree, with the keys
// of the area's records computed by the order's KeySource. Positions start
// from the area's current record each time, located by (key, record).
#pragma once

#include <memory>
#include <string>

#include "xbase/OrderSource.h"
#include "xbase/index/KeySource.h"
#include "xbase/index/OrderCursor.h"

namespace zev::xbase::idx {

class TagOrder final : public OrderSource {
 public:
  TagOrder(KeyTree& tree, std::unique_ptr<KeySource> source, OrderDescription description);

  const std::string& tagName() const override { return desc_.tagName; }
  const std::string& bagName() const override { return desc_.bagName; }
  const std::string& keyExpression() const override { return desc_.keyExpression; }
  const std::string& forExpression() const override { return desc_.forExpression; }
  char keyType() const override { return static_cast<char>(source_->type()); }
  bool isUnique() const override { return desc_.unique; }
  bool isDescending() const override { return desc_.descending; }

  Result<uint32_t> top() override;
  Result<uint32_t> bottom() override;
  Result<uint32_t> skip(const RecordSource& at, int64_t n) override;
  Result<SeekResult> seek(const SeekKey& key, SeekOptions options) override;
  Result<bool> matches(const RecordSource& at, const SeekKey& key) override;
  Result<uint32_t> keyNo(const RecordSource& at) override;
  Result<uint32_t> keyCount() override;
  Result<uint32_t> recNoAtKeyNo(uint32_t keyNo) override;
  Status setScope(const std::optional<SeekKey>& top, const std::optional<SeekKey>& bottom) override;
  void clearScope() override { cursor_->clearScope(); }

  KeyTree& tree() { return *tree_; }
  // The order's file was written anew and opened again: go on with its
  // tree there (the scope is kept, the position is found again by key).
  void rebind(KeyTree& tree);
  KeySource& keySource() { return *source_; }
  const KeyEncoder& encoder() const { return enc_; }
  const OrderDescription& description() const { return desc_; }

 private:
  // Puts the cursor on the area's current record (or where its key would be).
  Status locate(const RecordSource& at);
  uint32_t current() const { return cursor_->eof() ? 0 : cursor_->recno(); }

  KeyTree* tree_;
  std::unique_ptr<KeySource> source_;
  OrderDescription desc_;
  KeyEncoder enc_;
  std::unique_ptr<OrderCursor> cursor_;
};

}  // namespace zev::xbase::idx
