// Records held in memory as the data of a record-editing dialog: settings
// lists, rows collected for a choice, tests. Fields are named and typed like
// a table's; a record can be marked as locked by another workstation.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/DialogRecordSource.h"

namespace zev::fw {

class MemoryTable : public DialogRecordSource {
 public:
  explicit MemoryTable(std::string alias) : alias_(std::move(alias)) {}

  MemoryTable& field(std::string name, FieldSpec spec);
  // Adds a record with the given values (other fields empty); returns its number.
  int64_t add(const std::vector<std::pair<std::string, Value>>& values);
  int64_t recordCount() const { return static_cast<int64_t>(rows_.size()); }
  bool isDeleted(int64_t record) const;
  // Another workstation holds (or releases) the lock of a record.
  void lockElsewhere(int64_t record, bool held);
  int64_t lockedRecord() const { return locked_; }
  int commits() const { return commits_; }

  // RecordFields
  std::optional<FieldSpec> fieldSpec(std::string_view field) override;
  Value readField(int64_t record, std::string_view field) override;
  Status writeField(int64_t record, std::string_view field, const Value& v) override;

  // DialogRecordSource
  std::string alias() override { return alias_; }
  int64_t currentRecord() override { return current_; }
  bool goTo(int64_t record) override;
  bool atEnd() override;
  Status lockRecord(int64_t record) override;
  void unlockRecord() override { locked_ = 0; }
  bool canAppend() override { return true; }
  bool canDelete() override { return true; }
  int64_t phantomRecord() override { return recordCount() + 1; }
  Result<int64_t> appendBlank() override;
  Status commit() override;
  Status deleteRecord(int64_t record) override;
  int64_t recordAfterDelete(int64_t deleted) override;

 private:
  struct Row {
    std::map<std::string, Value> values;
    bool deleted = false;
    bool lockedElsewhere = false;
  };
  bool valid(int64_t record) const { return record >= 1 && record <= recordCount(); }
  static Value emptyValue(const FieldSpec& spec);

  std::string alias_;
  std::vector<std::pair<std::string, FieldSpec>> fields_;
  std::vector<Row> rows_;
  int64_t current_ = 0;
  int64_t locked_ = 0;
  int commits_ = 0;
};

}  // namespace zev::fw
