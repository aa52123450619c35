#include "xbase/index/TagOrder.h"

namespace zev::xbase::idx {

TagOrder::TagOrder(KeyTree& tree, std::unique_ptr<KeySource> source, OrderDescription description)
    : tree_(&tree),
      source_(std::move(source)),
      desc_(std::move(description)),
      enc_(desc_.format, source_->type(), desc_.keyLength, desc_.decimals),
      cursor_(std::make_unique<OrderCursor>(tree)) {}

void TagOrder::rebind(KeyTree& tree) {
  auto top = cursor_->scopeTop();
  auto bottom = cursor_->scopeBottom();
  tree_ = &tree;
  cursor_ = std::make_unique<OrderCursor>(tree);
  cursor_->setScope(std::move(top), std::move(bottom));
}

Result<uint32_t> TagOrder::top() {
  ZEV_RETURN_IF_ERROR(cursor_->goTop());
  return current();
}

Result<uint32_t> TagOrder::bottom() {
  ZEV_RETURN_IF_ERROR(cursor_->goBottom());
  return current();
}

Status TagOrder::locate(const RecordSource& at) {
  if (at.eof()) return cursor_->goToKeyNo(0);  // the end: a skip back lands on the last key
  ZEV_ASSIGN_OR_RETURN(auto key, source_->key(at));
  return cursor_->goTo(enc_.full(key), at.recNo());
}

Result<uint32_t> TagOrder::skip(const RecordSource& at, int64_t n) {
  ReadLock lock(tree_->file());
  ZEV_RETURN_IF_ERROR(lock.status());
  bool continues = false;
  if (!at.eof()) {
    ZEV_ASSIGN_OR_RETURN(continues, cursor_->standsOn(at.recNo()));
  }
  if (!continues) ZEV_RETURN_IF_ERROR(locate(at));
  ZEV_RETURN_IF_ERROR(cursor_->skip(n));
  if (cursor_->bof()) return uint32_t{0};
  return current();
}

Result<SeekResult> TagOrder::seek(const SeekKey& key, SeekOptions options) {
  ZEV_ASSIGN_OR_RETURN(auto bytes, enc_.seekBytes(key));
  ZEV_RETURN_IF_ERROR(cursor_->seek(bytes, options));
  return SeekResult{current(), cursor_->found()};
}

Result<bool> TagOrder::matches(const RecordSource& at, const SeekKey& key) {
  ZEV_ASSIGN_OR_RETURN(auto bytes, enc_.seekBytes(key));
  ZEV_ASSIGN_OR_RETURN(auto own, source_->key(at));
  return cursor_->matches(own, bytes);
}

Result<uint32_t> TagOrder::keyNo(const RecordSource& at) {
  ReadLock lock(tree_->file());
  ZEV_RETURN_IF_ERROR(lock.status());
  if (at.eof()) return uint32_t{0};
  ZEV_RETURN_IF_ERROR(locate(at));
  if (!cursor_->found()) return uint32_t{0};
  ZEV_ASSIGN_OR_RETURN(auto n, cursor_->keyNo());
  return static_cast<uint32_t>(n);
}

Result<uint32_t> TagOrder::keyCount() {
  ZEV_ASSIGN_OR_RETURN(auto n, cursor_->keyCount());
  return static_cast<uint32_t>(n);
}

Result<uint32_t> TagOrder::recNoAtKeyNo(uint32_t keyNo) {
  ZEV_RETURN_IF_ERROR(cursor_->goToKeyNo(keyNo));
  return current();
}

Status TagOrder::setScope(const std::optional<SeekKey>& top, const std::optional<SeekKey>& bottom) {
  std::optional<std::string> t, b;
  if (top) {
    ZEV_ASSIGN_OR_RETURN(auto bytes, enc_.seekBytes(*top));
    t = bytes;
  }
  if (bottom) {
    ZEV_ASSIGN_OR_RETURN(auto bytes, enc_.seekBytes(*bottom));
    b = bytes;
  }
  cursor_->setScope(std::move(t), std::move(b));
  return Status::ok();
}

}  // namespace zev::xbase::idx
