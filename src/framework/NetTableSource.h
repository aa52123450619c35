// The records of a record-editing dialog in a table opened through the table
// object: the dialog locks without waiting, appends with the shared append,
// commits, deletes, moves through the table in its order and key range, and
// tells other workstations what it changed (the change notice).
//
//   members_ = data::SharedTable::open(session, app.cMITGLIED);
//   source_ = std::make_unique<NetTableSource>(members_, app().changeNotice());
//   setRecordSource(source_.get());
//
// Several sources may share one work area (the same table opened twice):
// each keeps and releases only the locks it took itself, and a lock it
// holds is not given up when another record of the area is locked.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "data/SharedTable.h"
#include "framework/DialogRecordSource.h"

namespace zev::data {
class RecordChangeNotice;
}

namespace zev::fw {

class NetTableSource : public DialogRecordSource {
 public:
  explicit NetTableSource(data::SharedTable::Ptr table, data::RecordChangeNotice* notice = nullptr);
  ~NetTableSource() override;

  const data::SharedTable::Ptr& table() const { return table_; }
  xbase::WorkArea* area() const { return table_ ? table_->area() : nullptr; }

  // RecordFields
  std::optional<FieldSpec> fieldSpec(std::string_view field) override;
  Value readField(int64_t record, std::string_view field) override;
  Status writeField(int64_t record, std::string_view field, const Value& v) override;

  // DialogRecordSource
  std::string alias() override;
  int64_t currentRecord() override;
  bool goTo(int64_t record) override;
  bool atEnd() override;
  Status lockRecord(int64_t record) override;
  void unlockRecord() override;
  bool canAppend() override;
  bool canDelete() override;
  int64_t phantomRecord() override;
  Result<int64_t> appendBlank() override;
  Status commit() override;
  Status deleteRecord(int64_t record) override;
  int64_t recordAfterDelete(int64_t deleted) override;
  void notifyChange(int action, int64_t record) override;
  int areaNumber() override;
  bool recordDeleted(int64_t record) override;
  Result<int64_t> navigate(NavStep step, int64_t from, const Navigation& nav) override;
  Status setOrder(int order) override;
  bool holdsLock(int64_t record) override;

  // The empty value a field of this type shows for a new record.
  static Value emptyValue(const FieldSpec& spec);
  // Conversions between the engine's field values and the dialog's values.
  static Value toValue(const xbase::FieldValue& v);
  static xbase::FieldValue toFieldValue(const Value& v);

 private:
  Status position(int64_t record);

  data::SharedTable::Ptr table_;
  data::RecordChangeNotice* notice_;
  std::set<int64_t> locks_;
  int64_t phantom_ = 0;
};

}  // namespace zev::fw
