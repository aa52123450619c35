#include "xbase/index/CdxFile.h"

#include <algorithm>
#include <cstring>


namespace zev::xbase::idx {

namespace {

constexpr uint16_t kNameLength = 10;

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

CdxTag::Header bagHeader() {
  CdxTag::Header h;
  h.keyLength = kNameLength;
  h.options = CdxTag::kCompact | CdxTag::kCompound | CdxTag::kBag;
  return h;
}

}  // namespace

PagedFileLayout CdxFile::layout() {
  PagedFileLayout l;
  l.pageSize = CdxPage::kSize;
  l.lockOffset = 0x7FFFFFFE;
  l.freeHeadOffset = 4;
  l.counterOffset = 8;
  l.counterBytes = 4;
  l.counterBigEndian = true;
  l.bumpWhenExclusive = false;
  l.stampOffset = 4;
  l.stampLength = 8;
  return l;
}

CdxFile::CdxFile(std::unique_ptr<PagedFile> file, const CdxOpenOptions& options)
    : file_(std::move(file)), options_(options) {}

CdxFile::~CdxFile() = default;

std::string CdxFile::bagName() const { return upperAscii(file_->path().stem().string()); }

Result<std::unique_ptr<CdxFile>> CdxFile::open(Platform& platform, const std::filesystem::path& path,
                                               const CdxOpenOptions& options) {
  ZEV_ASSIGN_OR_RETURN(auto pf, PagedFile::open(platform, path, layout(), options));
  std::unique_ptr<CdxFile> f(new CdxFile(std::move(pf), options));
  ReadLock lock(*f->file_);
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(f->loadTags());
  return f;
}

Result<std::unique_ptr<CdxFile>> CdxFile::create(Platform& platform, const std::filesystem::path& path,
                                                 const CdxOpenOptions& options) {
  // File header, then the directory's empty root leaf.
  std::vector<uint8_t> bytes(CdxTag::kHeaderSize + CdxPage::kSize);
  CdxTag::Header h = bagHeader();
  h.root = CdxTag::kHeaderSize;
  CdxTag::formatHeader(h, true, bytes.data());
  TreeNode empty;
  empty.keyLen = kNameLength;
  empty.attr = CdxPage::kLeaf | CdxPage::kRoot;
  CdxPage::encodeLeaf(empty, ' ', bytes.data() + CdxTag::kHeaderSize);
  ZEV_ASSIGN_OR_RETURN(auto pf, PagedFile::create(platform, path, layout(), options, bytes));
  std::unique_ptr<CdxFile> f(new CdxFile(std::move(pf), options));
  ReadLock lock(*f->file_);
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(f->loadTags());
  return f;
}

Status CdxFile::remove(Platform& platform, const std::filesystem::path& path) {
  Status s = platform.remove(path);
  if (!s && s.code() != StatusCode::NotFound)
    return Status(s.code(), "Die Indexdatei " + path.filename().string() + " lässt sich nicht löschen. " + s.message());
  return s;
}

Status CdxFile::loadTags() {
  uint8_t head[CdxTag::kHeaderSize];
  ZEV_RETURN_IF_ERROR(file_->read(0, head, sizeof head));
  CdxTag::Header h;
  std::string error;
  if (!CdxTag::parseHeader(head, h, &error)) return file_->corrupt(error);
  if (h.keyLength != kNameLength) return file_->corrupt("kein Tag-Verzeichnis im Dateikopf");
  // Larger pages and the large-file form are variants this program does not read.
  bool pageFields = std::memcmp(head + 20, "RCHB", 4) == 0;
  if (head[15] == 0x21 || (pageFields && (head[16] | head[17] << 8) != CdxTag::kHeaderSize) ||
      (pageFields && (head[18] | head[19] << 8) != CdxPage::kSize))
    return Status::unsupported("Die Indexdatei " + file_->fileName() +
                               " verwendet eine Seitengröße, die dieses Programm nicht liest.");
  bag_ = std::make_unique<CdxTag>(*file_, 0, "", h, KeyType::Character, Collation::Binary);
  std::vector<std::unique_ptr<CdxTag>> loaded;
  auto it = bag_->iterator();
  ZEV_RETURN_IF_ERROR(it->first());
  uint64_t guard = file_->fileEnd() / CdxTag::kHeaderSize + 1;
  for (; it->valid();) {
    if (loaded.size() > guard) return file_->corrupt("das Tag-Verzeichnis ist zu lang");
    uint32_t off = it->recno();
    if (off % CdxPage::kSize != 0 || off < CdxTag::kHeaderSize || uint64_t{off} + CdxTag::kHeaderSize > file_->fileEnd())
      return file_->corrupt("der Kopf des Tags " + trimRight(it->key()) + " liegt außerhalb der Datei");
    uint8_t th[CdxTag::kHeaderSize];
    ZEV_RETURN_IF_ERROR(file_->read(off, th, sizeof th));
    CdxTag::Header tagHeader;
    if (!CdxTag::parseHeader(th, tagHeader, &error)) return file_->corrupt("Tag " + trimRight(it->key()) + ": " + error);
    std::string name = trimRight(it->key());
    KeyType type = options_.keyTypeOf ? options_.keyTypeOf(name, tagHeader) : KeyType::Character;
    // Reuse the tag object when it is still the same, so that users keep it.
    std::unique_ptr<CdxTag> tag;
    for (auto& old : owned_) {
      if (old && old->headerOffset() == off && old->name() == name) {
        tag = std::move(old);
        break;
      }
    }
    if (!tag) tag = std::make_unique<CdxTag>(*file_, off, name, tagHeader, type, options_.collation);
    loaded.push_back(std::move(tag));
    ZEV_RETURN_IF_ERROR(it->next());
  }
  std::sort(loaded.begin(), loaded.end(),
            [](const auto& a, const auto& b) { return a->headerOffset() < b->headerOffset(); });
  for (auto& old : owned_)
    if (old) retired_.push_back(std::move(old));  // tags dropped elsewhere stay valid objects
  owned_ = std::move(loaded);
  tags_.clear();
  for (auto& t : owned_) tags_.push_back(t.get());
  loadedGen_ = file_->generation();
  return Status::ok();
}

Status CdxFile::refresh() {
  ReadLock lock(*file_);
  ZEV_RETURN_IF_ERROR(lock.status());
  if (loadedGen_ == file_->generation()) return Status::ok();
  return loadTags();
}

const std::vector<CdxTag*>& CdxFile::tags() {
  // When the directory cannot be read again the tags known so far are
  // given; the next operation on a tag meets the same fault and reports it.
  (void)refresh();
  return tags_;
}

CdxTag* CdxFile::tag(std::string_view name) {
  std::string n = upperAscii(name);
  for (CdxTag* t : tags())
    if (t->name() == n) return t;
  return nullptr;
}

size_t CdxFile::orderNumber(std::string_view name) {
  std::string n = upperAscii(name);
  const auto& all = tags();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->name() == n) return i + 1;
  return 0;
}

Result<CdxTag*> CdxFile::addTag(const TagSpec& spec) {
  std::string name = upperAscii(spec.name);
  if (name.empty() || name.size() > kNameLength)
    return Status::invalid("Der Tag-Name \"" + spec.name + "\" ist nicht möglich (1 bis 10 Zeichen).");
  if (spec.keyLength == 0 || spec.keyLength > 240)
    return Status::invalid("Die Schlüssellänge des Tags " + name + " ist nicht möglich (1 bis 240).");
  if (spec.keyExpression.size() + spec.forExpression.size() + 2 > 512)
    return Status::invalid("Schlüssel- und FOR-Ausdruck des Tags " + name + " sind zu lang.");
  WriteTxn txn(*file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  if (loadedGen_ != file_->generation()) ZEV_RETURN_IF_ERROR(loadTags());
  ZEV_RETURN_IF_ERROR(bag_->refresh());
  for (CdxTag* t : tags_)
    if (t->name() == name) return Status::exists("Der Tag " + name + " ist in " + file_->fileName() + " schon vorhanden.");

  uint32_t headerOff = file_->allocateAtEnd(2);
  ZEV_ASSIGN_OR_RETURN(auto rootOff, file_->allocatePage());
  CdxTag::Header h;
  h.root = rootOff;
  h.keyLength = spec.keyLength;
  h.options = CdxTag::kCompact | CdxTag::kCompound | (spec.unique ? CdxTag::kUnique : 0) |
              (spec.forExpression.empty() ? 0 : CdxTag::kHasFor);
  h.descending = spec.descending;
  h.keyExpression = spec.keyExpression;
  h.forExpression = spec.forExpression;
  uint8_t bytes[CdxTag::kHeaderSize];
  CdxTag::formatHeader(h, false, bytes);
  file_->stage(headerOff, bytes, sizeof bytes);
  TreeNode empty;
  empty.keyLen = spec.keyLength;
  empty.attr = CdxPage::kLeaf | CdxPage::kRoot;
  uint8_t page[CdxPage::kSize];
  CdxPage::encodeLeaf(empty, spec.keyType == KeyType::Character ? ' ' : 0, page);
  file_->stage(rootOff, page, sizeof page);
  std::string bagKey = name;
  bagKey.resize(kNameLength, ' ');
  ZEV_RETURN_IF_ERROR(bag_->insert(bagKey, headerOff));
  ZEV_RETURN_IF_ERROR(txn.commit());

  auto tag = std::make_unique<CdxTag>(*file_, headerOff, name, h, spec.keyType, options_.collation);
  CdxTag* raw = tag.get();
  owned_.push_back(std::move(tag));
  std::sort(owned_.begin(), owned_.end(), [](const auto& a, const auto& b) { return a->headerOffset() < b->headerOffset(); });
  tags_.clear();
  for (auto& t : owned_) tags_.push_back(t.get());
  loadedGen_ = file_->generation();
  return raw;
}

Status CdxFile::deleteTag(std::string_view nameIn) {
  std::string name = upperAscii(nameIn);
  WriteTxn txn(*file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  if (loadedGen_ != file_->generation()) ZEV_RETURN_IF_ERROR(loadTags());
  auto pos = std::find_if(owned_.begin(), owned_.end(), [&](const auto& t) { return t->name() == name; });
  if (pos == owned_.end()) return Status::notFound("Der Tag " + name + " ist in " + file_->fileName() + " nicht vorhanden.");
  CdxTag& t = **pos;
  ZEV_RETURN_IF_ERROR(t.refresh());
  t.freeTree();
  file_->freePage(t.headerOffset() + CdxPage::kSize);
  file_->freePage(t.headerOffset());
  std::string bagKey = name;
  bagKey.resize(kNameLength, ' ');
  ZEV_RETURN_IF_ERROR(bag_->remove(bagKey, t.headerOffset()));
  ZEV_RETURN_IF_ERROR(txn.commit());
  retired_.push_back(std::move(*pos));
  owned_.erase(pos);
  tags_.clear();
  for (auto& o : owned_) tags_.push_back(o.get());
  loadedGen_ = file_->generation();
  return Status::ok();
}

}  // namespace zev::xbase::idx
