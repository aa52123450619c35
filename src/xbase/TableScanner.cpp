#include "xbase/TableScanner.h"

#include <vector>

namespace zev::xbase {
namespace {

// The record the scan stands on, seen through the RecordSource interface.
class ScanRecord final : public RecordSource {
 public:
  ScanRecord(Table& table, const std::string& alias) : table_(table), alias_(alias) {
    buffer_.resize(table.recordLength());
  }

  const std::string& alias() const override { return alias_; }
  const std::vector<FieldDef>& fieldDefs() const override { return table_.fields(); }
  int fieldIndex(std::string_view name) const override { return table_.fieldIndex(name); }
  const uint8_t* recordBytes() const override { return buffer_.data(); }
  size_t recordLength() const override { return buffer_.size(); }
  Result<std::string> memoBytes(int fieldIndex) const override {
    return table_.readMemo(buffer_.data(), fieldIndex, recNo_);
  }
  uint32_t recNo() const override { return recNo_; }
  uint32_t recCount() const override { return table_.knownCount(); }
  bool isDeleted() const override { return buffer_[0] == '*'; }
  bool eof() const override { return false; }
  bool bof() const override { return false; }
  bool found() const override { return false; }

  Status load(uint32_t recNo) {
    recNo_ = recNo;
    return table_.readRecord(recNo, buffer_.data(), Table::ReadHint::Forward);
  }

 private:
  Table& table_;
  const std::string& alias_;
  std::vector<uint8_t> buffer_;
  uint32_t recNo_ = 0;
};

}  // namespace

Status TableScanner::scan(const std::function<Status(const RecordSource& rec)>& visit) {
  ZEV_ASSIGN_OR_RETURN(auto count, table_.refreshCount());
  // The records read ahead a moment ago may predate another workstation's
  // finished write; an index update that looks for the next holder of a
  // unique key must not see such an old value.
  if (!table_.isExclusive()) table_.forgetReadAhead();
  ScanRecord rec(table_, alias_);
  for (uint32_t r = 1; r <= count; ++r) {
    ZEV_RETURN_IF_ERROR(rec.load(r));
    ZEV_RETURN_IF_ERROR(visit(rec));
  }
  return Status::ok();
}

}  // namespace zev::xbase
