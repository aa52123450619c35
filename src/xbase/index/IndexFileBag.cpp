#include "xbase/index/IndexFileBag.h"

#include <algorithm>

namespace zev::xbase::idx {

namespace {

std::string upperStem(const std::filesystem::path& p) {
  std::string s = p.stem().string();
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A record as appendBlank writes it (every field empty), standing where
// `rec` stands.
class BlankRecord final : public RecordSource {
 public:
  explicit BlankRecord(const RecordSource& rec) : rec_(rec), bytes_(rec.recordLength(), ' ') {
    for (const auto& f : rec.fieldDefs()) {
      bool text = f.type == 'C' || f.type == 'N' || f.type == 'F' || f.type == 'D' || f.type == 'L' ||
                  ((f.type == 'M' || f.type == 'G') && f.len != 4);
      if (!text && f.offset + f.len <= bytes_.size()) std::fill_n(bytes_.begin() + f.offset, f.len, uint8_t{0});
    }
  }
  const std::string& alias() const override { return rec_.alias(); }
  const std::vector<FieldDef>& fieldDefs() const override { return rec_.fieldDefs(); }
  int fieldIndex(std::string_view name) const override { return rec_.fieldIndex(name); }
  const uint8_t* recordBytes() const override { return bytes_.data(); }
  size_t recordLength() const override { return bytes_.size(); }
  Result<std::string> memoBytes(int) const override { return std::string(); }
  uint32_t recNo() const override { return rec_.recNo(); }
  uint32_t recCount() const override { return rec_.recCount(); }
  bool isDeleted() const override { return false; }
  bool eof() const override { return false; }
  bool bof() const override { return false; }
  bool found() const override { return false; }

 private:
  const RecordSource& rec_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

Result<std::unique_ptr<IndexFileBag>> IndexFileBag::openCdx(const IndexOpenRequest& request,
                                                            const KeySourceFactory& keys, Collation collation) {
  Platform& platform = request.platform ? *request.platform : Platform::system();
  CdxOpenOptions o;
  o.shared = request.shared;
  o.readOnly = request.readOnly;
  o.collation = collation;
  ZEV_ASSIGN_OR_RETURN(auto f, CdxFile::open(platform, request.file, o));
  std::unique_ptr<IndexFileBag> bag(new IndexFileBag(request.file, request.structural));
  bag->cdx_ = std::move(f);
  bag->records_ = request.records;
  for (CdxTag* tag : bag->cdx_->tags()) {
    OrderDescription d;
    d.tagName = tag->name();
    d.bagName = upperStem(request.file);
    d.keyExpression = tag->keyExpression();
    d.forExpression = tag->forExpression();
    d.keyLength = tag->keyLength();
    d.unique = tag->unique();
    d.descending = tag->descending();
    d.format = KeyEncoder::Format::Cdx;
    ZEV_ASSIGN_OR_RETURN(auto source, keys(d));
    tag->setKeyType(source->type(), collation);
    bag->orders_.push_back(std::make_unique<TagOrder>(*tag, std::move(source), d));
  }
  return bag;
}

Result<std::unique_ptr<IndexFileBag>> IndexFileBag::openNtx(const IndexOpenRequest& request,
                                                            const KeySourceFactory& keys, Collation collation) {
  Platform& platform = request.platform ? *request.platform : Platform::system();
  NtxHeaderCheck check = NtxFile::checkFile(platform, request.file);
  if (!check.ok()) {
    if (check.outcome == NtxHeaderCheck::Outcome::CannotOpen) return Status::notFound(check.reason);
    return Status::corrupt("Die Indexdatei " + request.file.filename().string() + " ist beschädigt: " + check.reason);
  }
  NtxOpenOptions o;
  o.shared = request.shared;
  o.readOnly = request.readOnly;
  o.collation = collation;
  ZEV_ASSIGN_OR_RETURN(auto f, NtxFile::open(platform, request.file, o));
  std::unique_ptr<IndexFileBag> bag(new IndexFileBag(request.file, request.structural));
  bag->ntx_ = std::move(f);
  bag->records_ = request.records;
  NtxFile& n = *bag->ntx_;
  OrderDescription d;
  d.tagName = n.tagName();
  d.bagName = upperStem(request.file);
  d.keyExpression = n.keyExpression();
  d.forExpression = n.forExpression();
  d.keyLength = n.keyLength();
  d.decimals = n.header().decimals;
  d.unique = n.unique();
  d.descending = n.descending();
  d.format = KeyEncoder::Format::Ntx;
  ZEV_ASSIGN_OR_RETURN(auto source, keys(d));
  bag->orders_.push_back(std::make_unique<TagOrder>(n, std::move(source), d));
  return bag;
}

Result<std::vector<std::optional<std::string>>> IndexFileBag::keysOf(const RecordSource& rec) {
  std::vector<std::optional<std::string>> out;
  out.reserve(orders_.size());
  for (auto& o : orders_) {
    ZEV_ASSIGN_OR_RETURN(auto in, o->keySource().accepts(rec));
    if (!in) {
      out.emplace_back();
      continue;
    }
    ZEV_ASSIGN_OR_RETURN(auto k, o->keySource().key(rec));
    out.emplace_back(o->encoder().full(k));
  }
  return out;
}

Status IndexFileBag::apply(uint32_t recno, const std::vector<std::optional<std::string>>* before,
                           const std::vector<std::optional<std::string>>& after,
                           const std::vector<std::optional<std::string>>* blank) {
  WriteTxn txn(file());
  ZEV_RETURN_IF_ERROR(txn.status());
  std::vector<std::pair<size_t, std::string>> vacated;
  for (size_t i = 0; i < orders_.size(); ++i) {
    const std::optional<std::string>* old = before ? &(*before)[i] : nullptr;
    if (old && *old == after[i]) continue;
    KeyTree& tree = orders_[i]->tree();
    if (old && *old) {
      ZEV_ASSIGN_OR_RETURN(auto r, tree.remove(**old, recno));
      if (r && tree.unique()) vacated.emplace_back(i, **old);
    }
    if (blank && tree.unique() && (*blank)[i]) {
      ZEV_ASSIGN_OR_RETURN(auto r, tree.remove(*(*blank)[i], recno));
      if (r && (*blank)[i] != after[i]) vacated.emplace_back(i, *(*blank)[i]);
    }
    if (after[i]) {
      ZEV_ASSIGN_OR_RETURN(auto r, tree.insert(*after[i], recno));
      if (!r && tree.unique()) ZEV_RETURN_IF_ERROR(takeOver(tree, *after[i], recno));
    }
  }
  if (!vacated.empty()) ZEV_RETURN_IF_ERROR(refill(vacated, recno));
  return txn.commit();
}

Status IndexFileBag::takeOver(KeyTree& tree, const std::string& key, uint32_t recno) {
  auto it = tree.iterator();
  ZEV_RETURN_IF_ERROR(it->seek(KeyProbe::before(key)));
  if (!it->valid() || tree.ordering().compare(it->key(), key) != 0 || it->recno() <= recno) return Status::ok();
  const uint32_t holder = it->recno();
  ZEV_RETURN_IF_ERROR(tree.remove(key, holder));
  auto inserted = tree.insert(key, recno);
  return inserted.status();
}

Status IndexFileBag::refill(const std::vector<std::pair<size_t, std::string>>& vacated, uint32_t changed) {
  if (!records_) return Status::ok();
  std::vector<uint32_t> next(vacated.size(), 0);
  size_t open = vacated.size();
  Status s = records_->scan([&](const RecordSource& rec) -> Status {
    if (rec.recNo() == changed) return Status::ok();  // its own keys were just put in place
    for (size_t v = 0; v < vacated.size(); ++v) {
      if (next[v] != 0) continue;
      TagOrder& o = *orders_[vacated[v].first];
      ZEV_ASSIGN_OR_RETURN(auto in, o.keySource().accepts(rec));
      if (!in) continue;
      ZEV_ASSIGN_OR_RETURN(auto k, o.keySource().key(rec));
      if (o.tree().ordering().compare(o.encoder().full(k), vacated[v].second) != 0) continue;
      next[v] = rec.recNo();
      --open;
    }
    // Scans stop at the first failing visit; this one only says "done".
    return open == 0 ? Status::exists("") : Status::ok();
  });
  if (!s && !(open == 0 && s.code() == StatusCode::Exists)) return s;
  for (size_t v = 0; v < vacated.size(); ++v) {
    if (next[v] == 0) continue;
    ZEV_RETURN_IF_ERROR(orders_[vacated[v].first]->tree().insert(vacated[v].second, next[v]));
  }
  return Status::ok();
}

Status IndexFileBag::beforeChange(const RecordSource& rec) {
  ZEV_ASSIGN_OR_RETURN(auto keys, keysOf(rec));
  pendingRecno_ = rec.recNo();
  pending_ = std::move(keys);
  return Status::ok();
}

Status IndexFileBag::afterWrite(const RecordSource& rec) {
  auto keys = keysOf(rec);
  if (!keys) return keys.status();
  std::optional<std::vector<std::optional<std::string>>> before;
  if (pending_ && pendingRecno_ == rec.recNo()) before.swap(pending_);
  pending_.reset();
  // Without remembered old keys the record is treated as new.
  return apply(rec.recNo(), before ? &*before : nullptr, *keys);
}

Status IndexFileBag::afterAppend(const RecordSource& rec) {
  ZEV_ASSIGN_OR_RETURN(auto keys, keysOf(rec));
  bool unique = false;
  for (auto& o : orders_) unique = unique || o->tree().unique();
  if (!unique || !records_) return apply(rec.recNo(), nullptr, keys);
  // While the new record stood blank in the table, another writer looking
  // for the next holder of a unique value may have given it a key.
  BlankRecord blankRecord(rec);
  auto blank = keysOf(blankRecord);
  if (!blank) return blank.status();
  return apply(rec.recNo(), nullptr, keys, &*blank);
}

Status IndexFileBag::fill(const std::vector<KeySource*>& sources, std::vector<KeyBatch>& batches, TableScan& table,
                          const BuildOptions& options) {
  return table.scan([&](const RecordSource& rec) -> Status {
    for (size_t i = 0; i < sources.size(); ++i) {
      ZEV_ASSIGN_OR_RETURN(auto in, sources[i]->accepts(rec));
      if (!in) continue;
      ZEV_ASSIGN_OR_RETURN(auto k, sources[i]->key(rec));
      batches[i].add(k, rec.recNo());
    }
    if (options.cancelled()) return Status::cancelled("Der Indexaufbau wurde abgebrochen.");
    return Status::ok();
  });
}

Status IndexFileBag::rebuild(TableScan& table, const BuildOptions& options) {
  std::vector<KeyBatch> batches;
  std::vector<KeySource*> sources;
  for (auto& o : orders_) {
    batches.emplace_back(o->tree().keyLength(), cdx_ && o->keySource().type() != KeyType::Character ? 0 : ' ');
    sources.push_back(&o->keySource());
  }
  ZEV_RETURN_IF_ERROR(fill(sources, batches, table, options));
  WriteTxn txn(file());
  ZEV_RETURN_IF_ERROR(txn.status());
  for (size_t i = 0; i < orders_.size(); ++i) ZEV_RETURN_IF_ERROR(orders_[i]->tree().build(batches[i], options));
  return txn.commit();
}

Result<OrderSource*> IndexFileBag::addOrder(const TagSpec& spec, std::unique_ptr<KeySource> keys, TableScan& table,
                                            const BuildOptions& options) {
  if (!cdx_) return Status::unsupported("Eine NTX-Datei hat nur eine Sortierung.");
  std::vector<KeyBatch> batch;
  batch.emplace_back(spec.keyLength, keys->type() == KeyType::Character ? ' ' : 0);
  ZEV_RETURN_IF_ERROR(fill({keys.get()}, batch, table, options));
  std::string name = spec.name;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (size_t i = 0; i < orders_.size(); ++i) {
    if (orders_[i]->tagName() != name) continue;
    ZEV_RETURN_IF_ERROR(cdx_->deleteTag(name));
    orders_.erase(orders_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  TagSpec s = spec;
  s.keyType = keys->type();
  auto tag = cdx_->addTag(s);
  if (!tag) return tag.status();
  Status built = (*tag)->build(batch[0], options);
  if (!built) {
    ignoreCleanupError(cdx_->deleteTag(name));
    return built;
  }
  OrderDescription d;
  d.tagName = (*tag)->name();
  d.bagName = upperStem(path_);
  d.keyExpression = s.keyExpression;
  d.forExpression = s.forExpression;
  d.keyLength = s.keyLength;
  d.unique = s.unique;
  d.descending = s.descending;
  d.format = KeyEncoder::Format::Cdx;
  orders_.push_back(std::make_unique<TagOrder>(**tag, std::move(keys), d));
  // Orders keep the sequence of the tag headers in the file.
  std::stable_sort(orders_.begin(), orders_.end(), [&](const auto& a, const auto& b) {
    return cdx_->orderNumber(a->tagName()) < cdx_->orderNumber(b->tagName());
  });
  for (auto& o : orders_)
    if (o->tagName() == d.tagName) return static_cast<OrderSource*>(o.get());
  return Status::notFound("Der Tag " + d.tagName + " fehlt.");
}

Status IndexFileBag::deleteOrder(std::string_view tagName) {
  std::string name(tagName);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!cdx_) return Status::unsupported("Die Sortierung einer NTX-Datei geht nur mit der Datei selbst.");
  for (size_t i = 0; i < orders_.size(); ++i) {
    if (orders_[i]->tagName() != name) continue;
    ZEV_RETURN_IF_ERROR(cdx_->deleteTag(name));
    orders_.erase(orders_.begin() + static_cast<std::ptrdiff_t>(i));
    return Status::ok();
  }
  return Status::notFound("Den Tag " + name + " gibt es in " + path_.filename().string() + " nicht.");
}

Status IndexFileBag::afterPack(TableScan& table) { return rebuild(table, {}); }

Status IndexFileBag::afterZap() {
  WriteTxn txn(file());
  ZEV_RETURN_IF_ERROR(txn.status());
  for (auto& o : orders_) ZEV_RETURN_IF_ERROR(o->tree().clear());
  return txn.commit();
}

Status IndexFileBag::flush() {
  if (file().readOnly()) return Status::ok();
  return file().sync();
}

}  // namespace zev::xbase::idx
