#include "xbase/expr/MemoryArea.h"

#include <cstring>

#include "base/StringUtil.h"
#include "xbase/expr/NumberFormat.h"

namespace zev::xbase::expr {

MemoryArea::MemoryArea(std::string alias, std::vector<FieldDef> fields)
    : alias_(toUpperAscii(alias)), fields_(std::move(fields)) {
  for (auto& f : fields_) {
    f.name = toUpperAscii(f.name);
    f.offset = static_cast<uint32_t>(recordLength_);
    recordLength_ += f.len;
  }
  blank_.assign(recordLength_, ' ');
}

int MemoryArea::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (equalsIgnoreCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

uint32_t MemoryArea::append() {
  data_.insert(data_.end(), blank_.begin(), blank_.end());
  recNo_ = ++count_;
  bof_ = false;
  return recNo_;
}

uint32_t MemoryArea::appendRaw(std::string_view bytes) {
  append();
  std::memcpy(current(), bytes.data(), bytes.size() < recordLength_ ? bytes.size() : recordLength_);
  return recNo_;
}

void MemoryArea::goTo(uint32_t recNo) {
  bof_ = recNo == 0;
  recNo_ = recNo >= 1 && recNo <= count_ ? recNo : count_ + 1;
}

uint8_t* MemoryArea::current() { return data_.data() + (recNo_ - 1) * recordLength_; }

const uint8_t* MemoryArea::recordBytes() const {
  if (recNo_ < 1 || recNo_ > count_) return blank_.data();
  return data_.data() + (recNo_ - 1) * recordLength_;
}

bool MemoryArea::isDeleted() const { return recordBytes()[0] == '*'; }

void MemoryArea::setDeleted(bool deleted) {
  if (!eof()) current()[0] = deleted ? '*' : ' ';
}

Result<const FieldDef*> MemoryArea::writable(std::string_view field, char type, int* index) {
  int i = fieldIndex(field);
  if (i < 0) return Status::notFound("Unbekanntes Feld: " + std::string(field));
  if (eof()) return Status::invalid("Kein Datensatz");
  const FieldDef& f = fields_[static_cast<size_t>(i)];
  if (type != 0 && f.type != type) return Status::invalid("Typkonflikt bei " + f.name);
  if (index) *index = i;
  return &f;
}

Status MemoryArea::setText(std::string_view field, std::string_view cp850) {
  ZEV_ASSIGN_OR_RETURN(auto f, writable(field, 0, nullptr));
  std::string v = padRight(cp850, f->len);
  std::memcpy(current() + f->offset, v.data(), v.size());
  return Status::ok();
}

Status MemoryArea::setNumber(std::string_view field, double value) {
  ZEV_ASSIGN_OR_RETURN(auto f, writable(field, 'N', nullptr));
  std::string v;
  formatStr(value, f->len, f->dec, v);
  std::memcpy(current() + f->offset, v.data(), v.size());
  return Status::ok();
}

Status MemoryArea::setDate(std::string_view field, zev::Date date) {
  ZEV_ASSIGN_OR_RETURN(auto f, writable(field, 'D', nullptr));
  std::string v = padRight(date.toDtos(), f->len);
  std::memcpy(current() + f->offset, v.data(), v.size());
  return Status::ok();
}

Status MemoryArea::setLogical(std::string_view field, bool value) {
  ZEV_ASSIGN_OR_RETURN(auto f, writable(field, 'L', nullptr));
  current()[f->offset] = value ? 'T' : 'F';
  return Status::ok();
}

Status MemoryArea::setMemo(std::string_view field, std::string cp850) {
  int index = -1;
  ZEV_ASSIGN_OR_RETURN(auto f, writable(field, 'M', &index));
  std::string ref = padLeft(cp850.empty() ? "" : std::to_string(recNo_), f->len);
  std::memcpy(current() + f->offset, ref.data(), ref.size());
  memos_[{recNo_, index}] = std::move(cp850);
  return Status::ok();
}

Result<std::string> MemoryArea::memoBytes(int fieldIndex) const {
  if (!memoFailure_.empty()) return Status::ioError(memoFailure_);
  auto it = memos_.find({recNo_, fieldIndex});
  return it == memos_.end() ? std::string() : it->second;
}

}  // namespace zev::xbase::expr
