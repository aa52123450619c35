#include "xbase/index/IndexFileBag.h"

#include <algorithm>

#include "xbase/index/BuildMemory.h"

namespace zev::xbase::idx {

namespace {

// The batches of one build share the memory limit; keys beyond it are
// sorted through a temporary file in the work folder.
void boundMemory(Platform& platform, const std::filesystem::path& indexFile, std::vector<KeyBatch>& batches,
                 const std::vector<KeyOrdering>& orderings) {
  if (batches.empty()) return;
  const size_t share = std::max<size_t>(1, BuildMemory::limit() / batches.size());
  const auto folder = BuildMemory::folderFor(indexFile);
  for (size_t i = 0; i < batches.size(); ++i) batches[i].spillTo(platform, folder, share, orderings[i]);
}

std::string upperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string upperStem(const std::filesystem::path& p) { return upperAscii(p.stem().string()); }

// The order of a tag just written from `spec`.
OrderDescription cdxOrder(const CdxTag& tag, const TagSpec& spec, const std::filesystem::path& file) {
  OrderDescription d;
  d.tagName = tag.name();
  d.bagName = upperStem(file);
  d.keyExpression = spec.keyExpression;
  d.forExpression = spec.forExpression;
  d.keyLength = spec.keyLength;
  d.unique = spec.unique;
  d.descending = spec.descending;
  d.format = KeyEncoder::Format::Cdx;
  return d;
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
  std::unique_ptr<IndexFileBag> bag(new IndexFileBag(request.file, request.structural, platform, o, collation));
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
    return Status::corrupt("Die Indexdatei " + request.file.filename().string() + " ist beschädigt: " + check.reason +
                           ". " + PagedFile::kRebuildAdvice);
  }
  NtxOpenOptions o;
  o.shared = request.shared;
  o.readOnly = request.readOnly;
  o.collation = collation;
  ZEV_ASSIGN_OR_RETURN(auto f, NtxFile::open(platform, request.file, o));
  std::unique_ptr<IndexFileBag> bag(new IndexFileBag(request.file, request.structural, platform, o, collation));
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
  ZEV_RETURN_IF_ERROR(usable());
  // A change that leaves every key as it was (the usual case for fields
  // outside the keys) needs neither the index lock nor a write.
  if (before && *before == after) return Status::ok();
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

Status IndexFileBag::fillBatches(const std::vector<KeySource*>& sources, std::vector<KeyBatch>& batches,
                                 TableScan& table, const BuildOptions& options) {
  Status scanned = table.scan([&](const RecordSource& rec) -> Status {
    for (size_t i = 0; i < sources.size(); ++i) {
      ZEV_ASSIGN_OR_RETURN(bool in, sources[i]->accepts(rec));
      if (!in) continue;
      ZEV_ASSIGN_OR_RETURN(auto k, sources[i]->key(rec));
      batches[i].add(k, rec.recNo());
    }
    if (options.cancelled()) return Status::cancelled("Der Indexaufbau wurde abgebrochen.");
    return Status::ok();
  });
  ZEV_RETURN_IF_ERROR(scanned);
  for (const auto& b : batches) ZEV_RETURN_IF_ERROR(b.status());
  return Status::ok();
}

std::filesystem::path IndexFileBag::sideFile(const std::filesystem::path& file) {
  // Same stem, so that an NTX file written there keeps no name of its own.
  auto side = file;
  std::string ext = file.extension().string();
  bool building = !ext.empty() && ext.back() == '~';
  side.replace_extension(!building && ext.size() >= 3 ? ext.substr(0, 3) + "~" : ext + "~");
  return side;
}

Status IndexFileBag::createCdx(Platform& platform, const std::filesystem::path& file) {
  const auto side = sideFile(file);
  Status s = [&]() -> Status {
    CdxOpenOptions o;
    o.shared = false;
    ZEV_ASSIGN_OR_RETURN(auto made, CdxFile::create(platform, side, o));
    return made->sync();
  }();
  if (s) s = moveOver(platform, side, file);
  if (!s) ignoreCleanupError(platform.remove(side));
  return s;
}

TagSpec IndexFileBag::specOf(TagOrder& order) {
  const OrderDescription& d = order.description();
  TagSpec s;
  s.name = d.tagName;
  s.keyExpression = d.keyExpression;
  s.forExpression = d.forExpression;
  s.keyType = order.keySource().type();
  s.keyLength = d.keyLength;
  s.decimals = d.decimals;
  s.unique = d.unique;
  s.descending = d.descending;
  return s;
}

Status IndexFileBag::writeCdx(Platform& platform, const std::filesystem::path& file, Collation collation,
                              const std::vector<TagSpec>& specs, const std::vector<KeyBatch>& batches,
                              const BuildOptions& options) {
  const auto side = sideFile(file);
  Status s = [&]() -> Status {
    CdxOpenOptions o;
    o.shared = false;
    o.collation = collation;
    ZEV_ASSIGN_OR_RETURN(auto fresh, CdxFile::create(platform, side, o));
    // Nobody else knows the file yet. Each tag is written in one
    // transaction (a few large pieces), so that no more than one tag's
    // pages wait in memory.
    for (size_t i = 0; i < specs.size(); ++i) {
      ZEV_ASSIGN_OR_RETURN(CdxTag * tag, fresh->addTag(specs[i]));
      ZEV_RETURN_IF_ERROR(tag->build(batches[i], options));
    }
    return fresh->sync();
  }();
  if (s) s = moveOver(platform, side, file);
  if (!s) ignoreCleanupError(platform.remove(side));
  return s;
}

Status IndexFileBag::moveOver(Platform& platform, const std::filesystem::path& side,
                              const std::filesystem::path& file) {
  ZEV_RETURN_IF_ERROR(platform.rename(side, file));
  auto dir = file.parent_path();
  return platform.syncDirectory(dir.empty() ? std::filesystem::path(".") : dir);
}

Status IndexFileBag::copyFile(Platform& platform, const std::filesystem::path& from, const std::filesystem::path& to) {
  ZEV_ASSIGN_OR_RETURN(auto in, platform.open(from, OpenMode::ReadOnly));
  ZEV_ASSIGN_OR_RETURN(auto out, platform.open(to, OpenMode::CreateTruncate));
  ZEV_ASSIGN_OR_RETURN(uint64_t size, in->size());
  std::vector<uint8_t> chunk(1u << 20);
  for (uint64_t off = 0; off < size; off += chunk.size()) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - off));
    ZEV_RETURN_IF_ERROR(in->readExact(off, chunk.data(), n));
    ZEV_RETURN_IF_ERROR(out->write(off, chunk.data(), n));
  }
  return Status::ok();
}

Status IndexFileBag::changeCdxCopy(const std::function<Status(CdxFile& copy)>& change,
                                   const std::function<Status(CdxFile& copy)>& before) {
  ZEV_RETURN_IF_ERROR(usable());
  ZEV_RETURN_IF_ERROR(flush());
  const auto side = sideFile(path_);
  Status s = [&]() -> Status {
    ZEV_RETURN_IF_ERROR(copyFile(*platform_, path_, side));
    CdxOpenOptions o;
    o.shared = false;
    o.collation = collation_;
    o.keyTypeOf = [this](const std::string& name, const CdxTag::Header&) {
      for (auto& order : orders_)
        if (order->tagName() == name) return order->keySource().type();
      return KeyType::Character;
    };
    ZEV_ASSIGN_OR_RETURN(auto copy, CdxFile::open(*platform_, side, o));
    if (before) {
      // Nobody reads the copy: what `before` frees may be written over at once.
      WriteTxn txn(copy->file());
      ZEV_RETURN_IF_ERROR(txn.status());
      ZEV_RETURN_IF_ERROR(before(*copy));
      ZEV_RETURN_IF_ERROR(txn.commit());
    }
    {
      WriteTxn txn(copy->file());
      ZEV_RETURN_IF_ERROR(txn.status());
      ZEV_RETURN_IF_ERROR(change(*copy));
      ZEV_RETURN_IF_ERROR(txn.commit());
    }
    return copy->sync();
  }();
  if (s) s = moveOver(*platform_, side, path_);
  if (!s) {
    ignoreCleanupError(platform_->remove(side));
    return s;
  }
  return reopen();
}

Status IndexFileBag::reopen() {
  // From here on the file on disk is the new one; a bag that cannot follow
  // it must not write into the old one any more.
  Status s = [&]() -> Status {
    if (ntx_) {
      NtxOpenOptions o;
      static_cast<OpenOptions&>(o) = openOptions_;
      o.collation = collation_;
      o.keyType = orders_.empty() ? KeyType::Character : orders_.front()->keySource().type();
      ZEV_ASSIGN_OR_RETURN(auto f, NtxFile::open(*platform_, path_, o));
      for (auto& order : orders_) order->rebind(*f);
      ntx_ = std::move(f);
      return Status::ok();
    }
    CdxOpenOptions o;
    static_cast<OpenOptions&>(o) = openOptions_;
    o.collation = collation_;
    ZEV_ASSIGN_OR_RETURN(auto f, CdxFile::open(*platform_, path_, o));
    std::vector<std::unique_ptr<TagOrder>> kept;
    for (auto& order : orders_) {
      CdxTag* tag = f->tag(order->tagName());
      if (!tag) continue;
      tag->setKeyType(order->keySource().type(), collation_);
      order->rebind(*tag);
      kept.push_back(std::move(order));
    }
    orders_ = std::move(kept);
    cdx_ = std::move(f);
    sortOrders();
    return Status::ok();
  }();
  if (!s) broken_ = s;
  return s;
}

Status IndexFileBag::usable() const {
  if (broken_.isOk()) return Status::ok();
  return Status(broken_.code(), "Die Indexdatei " + path_.filename().string() +
                                    " wurde neu geschrieben, ließ sich aber nicht wieder öffnen: " + broken_.message());
}

void IndexFileBag::sortOrders() {
  if (!cdx_) return;
  // Orders keep the sequence of the tag headers in the file.
  std::stable_sort(orders_.begin(), orders_.end(), [&](const auto& a, const auto& b) {
    return cdx_->orderNumber(a->tagName()) < cdx_->orderNumber(b->tagName());
  });
}

Status IndexFileBag::rebuild(TableScan& table, const BuildOptions& options) {
  ZEV_RETURN_IF_ERROR(usable());
  std::vector<KeyBatch> batches;
  std::vector<KeySource*> sources;
  std::vector<KeyOrdering> orderings;
  for (auto& o : orders_) {
    batches.emplace_back(o->tree().keyLength(), cdx_ && o->keySource().type() != KeyType::Character ? 0 : ' ');
    sources.push_back(&o->keySource());
    orderings.push_back(o->tree().ordering());
  }
  boundMemory(*platform_, path_, batches, orderings);
  ZEV_RETURN_IF_ERROR(fillBatches(sources, batches, table, options));
  return writeAnew(batches, options);
}

Status IndexFileBag::writeAnew(const std::vector<KeyBatch>& batches, const BuildOptions& options) {
  ZEV_RETURN_IF_ERROR(flush());
  std::vector<TagSpec> specs;
  for (auto& o : orders_) specs.push_back(specOf(*o));
  if (cdx_) {
    ZEV_RETURN_IF_ERROR(writeCdx(*platform_, path_, collation_, specs, batches, options));
    return reopen();
  }
  const auto side = sideFile(path_);
  Status s = [&]() -> Status {
    NtxOpenOptions o;
    o.shared = false;
    o.collation = collation_;
    o.keyType = specs.front().keyType;
    ZEV_ASSIGN_OR_RETURN(auto fresh, NtxFile::create(*platform_, side, specs.front(), o));
    ZEV_RETURN_IF_ERROR(fresh->build(batches.front(), options));
    return fresh->file().sync();
  }();
  if (s) s = moveOver(*platform_, side, path_);
  if (!s) {
    ignoreCleanupError(platform_->remove(side));
    return s;
  }
  return reopen();
}

Result<OrderSource*> IndexFileBag::addOrder(const TagSpec& spec, std::unique_ptr<KeySource> keys, TableScan& table,
                                            const BuildOptions& options) {
  if (!cdx_) return Status::unsupported("Eine NTX-Datei hat nur eine Sortierung.");
  std::vector<KeyBatch> batch;
  batch.emplace_back(spec.keyLength, keys->type() == KeyType::Character ? ' ' : 0);
  boundMemory(*platform_, path_, batch, {KeyOrdering(keys->type() == KeyType::Character, collation_, false)});
  ZEV_RETURN_IF_ERROR(fillBatches({keys.get()}, batch, table, options));
  TagSpec s = spec;
  s.name = upperAscii(spec.name);
  s.keyType = keys->type();
  // The tag is built in a copy of the file, which replaces the file only
  // when it is complete: a reader (or the next open after a crash) finds
  // either every old tag or every new one.
  // A replaced tag goes first, so that the new one takes its pages.
  ZEV_RETURN_IF_ERROR(changeCdxCopy(
      [&](CdxFile& copy) -> Status {
        ZEV_ASSIGN_OR_RETURN(CdxTag * tag, copy.addTag(s));
        return tag->build(batch[0], options);
      },
      [&](CdxFile& copy) -> Status { return copy.tag(s.name) ? copy.deleteTag(s.name) : Status::ok(); }));
  // The order of a replaced tag goes; the new one takes its name.
  orders_.erase(std::remove_if(orders_.begin(), orders_.end(), [&](const auto& o) { return o->tagName() == s.name; }),
                orders_.end());
  CdxTag* tag = cdx_->tag(s.name);
  if (!tag) return Status::notFound("Der Tag " + s.name + " fehlt in " + path_.filename().string() + ".");
  tag->setKeyType(s.keyType, collation_);
  const OrderDescription d = cdxOrder(*tag, s, path_);
  orders_.push_back(std::make_unique<TagOrder>(*tag, std::move(keys), d));
  sortOrders();
  for (auto& o : orders_)
    if (o->tagName() == d.tagName) return static_cast<OrderSource*>(o.get());
  return Status::notFound("Der Tag " + d.tagName + " fehlt.");
}

Status IndexFileBag::replaceOrders(std::vector<NewTag> tags, TableScan& table, const BuildOptions& options) {
  ZEV_RETURN_IF_ERROR(usable());
  if (!cdx_) return Status::unsupported("Eine NTX-Datei hat nur eine Sortierung.");
  std::vector<KeyBatch> batches;
  std::vector<KeySource*> sources;
  std::vector<TagSpec> specs;
  std::vector<KeyOrdering> orderings;
  for (auto& t : tags) {
    t.spec.name = upperAscii(t.spec.name);
    t.spec.keyType = t.keys->type();
    batches.emplace_back(t.spec.keyLength, t.spec.keyType == KeyType::Character ? ' ' : 0);
    sources.push_back(t.keys.get());
    specs.push_back(t.spec);
    orderings.emplace_back(t.keys->type() == KeyType::Character, collation_, false);
  }
  boundMemory(*platform_, path_, batches, orderings);
  ZEV_RETURN_IF_ERROR(fillBatches(sources, batches, table, options));
  ZEV_RETURN_IF_ERROR(flush());
  ZEV_RETURN_IF_ERROR(writeCdx(*platform_, path_, collation_, specs, batches, options));
  orders_.clear();
  ZEV_RETURN_IF_ERROR(reopen());
  for (auto& t : tags) {
    CdxTag* tag = cdx_->tag(t.spec.name);
    if (!tag) return Status::notFound("Der Tag " + t.spec.name + " fehlt in " + path_.filename().string() + ".");
    tag->setKeyType(t.spec.keyType, collation_);
    orders_.push_back(std::make_unique<TagOrder>(*tag, std::move(t.keys), cdxOrder(*tag, t.spec, path_)));
  }
  sortOrders();
  return Status::ok();
}

Status IndexFileBag::deleteOrder(std::string_view tagName) {
  const std::string name = upperAscii(tagName);
  if (!cdx_) return Status::unsupported("Die Sortierung einer NTX-Datei geht nur mit der Datei selbst.");
  auto it = std::find_if(orders_.begin(), orders_.end(), [&](const auto& o) { return o->tagName() == name; });
  if (it == orders_.end())
    return Status::notFound("Den Tag " + name + " gibt es in " + path_.filename().string() + " nicht.");
  // reopen() drops the order whose tag is gone.
  return changeCdxCopy([&](CdxFile& copy) { return copy.deleteTag(name); });
}

Status IndexFileBag::afterPack(TableScan& table) { return rebuild(table, {}); }

Status IndexFileBag::afterZap() {
  ZEV_RETURN_IF_ERROR(usable());
  std::vector<KeyBatch> empty;
  for (auto& o : orders_)
    empty.emplace_back(o->tree().keyLength(), cdx_ && o->keySource().type() != KeyType::Character ? 0 : ' ');
  return writeAnew(empty, {});
}

Status IndexFileBag::beginBatch() {
  ZEV_RETURN_IF_ERROR(usable());
  return file().beginWrite();
}

Status IndexFileBag::endBatch(bool keep) {
  if (!file().writing()) return Status::ok();
  if (keep) return file().commitWrite();
  file().abortWrite();
  return Status::ok();
}

Status IndexFileBag::flush() {
  ZEV_RETURN_IF_ERROR(usable());
  if (file().readOnly()) return Status::ok();
  return file().sync();
}

}  // namespace zev::xbase::idx
