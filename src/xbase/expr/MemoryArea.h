// A work area held in memory: a field list and an array of records in the
// DBF record layout, with memos beside them. Evaluates expressions over
// records that are not (yet) in a table file, e.g. a record being edited,
// and serves tests and benchmarks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/RecordSource.h"

namespace zev::xbase::expr {

class MemoryArea : public RecordSource {
 public:
  // Offsets of the fields are assigned in order after the deleted flag.
  MemoryArea(std::string alias, std::vector<FieldDef> fields);

  // Appends a blank record and stands on it; returns its number.
  uint32_t append();
  // Appends a record given as its stored bytes (recordLength() of them).
  uint32_t appendRaw(std::string_view bytes);
  // 1..count; anything else goes to end of file (a blank record).
  void goTo(uint32_t recNo);
  void setFound(bool found) { found_ = found; }

  // Writes into the current record. Text is CP850, cut or blank-padded to
  // the field; numbers are written as STR(value, len, dec).
  Status setText(std::string_view field, std::string_view cp850);
  Status setNumber(std::string_view field, double value);
  Status setDate(std::string_view field, zev::Date date);
  Status setLogical(std::string_view field, bool value);
  Status setMemo(std::string_view field, std::string cp850);
  void setDeleted(bool deleted);
  // Makes every memo read fail with this message (for tests of failures);
  // an empty message clears it.
  void failMemoReads(std::string message) { memoFailure_ = std::move(message); }

  // RecordSource
  const std::string& alias() const override { return alias_; }
  const std::vector<FieldDef>& fieldDefs() const override { return fields_; }
  int fieldIndex(std::string_view name) const override;
  const uint8_t* recordBytes() const override;
  size_t recordLength() const override { return recordLength_; }
  Result<std::string> memoBytes(int fieldIndex) const override;
  uint32_t recNo() const override { return recNo_; }
  uint32_t recCount() const override { return count_; }
  bool isDeleted() const override;
  bool eof() const override { return recNo_ > count_; }
  bool bof() const override { return bof_; }
  bool found() const override { return found_; }

 private:
  Result<const FieldDef*> writable(std::string_view field, char type, int* index);
  uint8_t* current();

  std::string alias_;
  std::vector<FieldDef> fields_;
  size_t recordLength_ = 1;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> blank_;
  std::map<std::pair<uint32_t, int>, std::string> memos_;
  std::string memoFailure_;
  uint32_t count_ = 0;
  uint32_t recNo_ = 1;
  bool bof_ = false;
  bool found_ = false;
};

}  // namespace zev::xbase::expr
