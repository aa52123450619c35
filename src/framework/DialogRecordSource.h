// The records behind a record-editing dialog (EditDialog): where the dialog
// locks, appends, deletes and commits, and where its bound fields live. The
// table layer implements it over a work area (record locks that never wait,
// the shared append, the change notice to other workstations); StructRecord
// implements it for one object in memory, MemoryTable for rows in memory.
#pragma once

#include <cstdint>
#include <string>

#include "base/Status.h"
#include "framework/RecordFields.h"
#include "framework/RecordNavigation.h"

namespace zev::fw {

class DialogRecordSource : public RecordFields {
 public:
  // The name that titles lock messages (the table's alias).
  virtual std::string alias() = 0;
  // The record the data is positioned on (0: none).
  virtual int64_t currentRecord() = 0;
  // Positions on a record; false when there is no such record.
  virtual bool goTo(int64_t record) = 0;
  // Nothing to show: no records, or positioned behind the last one.
  virtual bool atEnd() = 0;

  // Locks a record for this workstation without waiting (Locked when someone
  // else holds it) and releases the lock.
  virtual Status lockRecord(int64_t record) = 0;
  virtual void unlockRecord() = 0;
  // Whether new records may be added and records deleted.
  virtual bool canAppend() = 0;
  virtual bool canDelete() = 0;
  // The number of the blank record shown while a new one is typed: reading
  // its fields gives empty values.
  virtual int64_t phantomRecord() = 0;
  // Appends a blank record, locked for this workstation.
  virtual Result<int64_t> appendBlank() = 0;
  virtual Status commit() = 0;
  virtual Status deleteRecord(int64_t record) = 0;
  // The record to show after a delete: the next, or the previous one at the
  // end; 0 when none is left.
  virtual int64_t recordAfterDelete(int64_t deleted) = 0;
  // Tells other workstations that a record changed (action USR_EDIT after a
  // change, USR_NEW after an append, USR_DEL after a delete).
  virtual void notifyChange(int action, int64_t record) {}

  // --- Navigation (sources that cannot move answer with their defaults) ---
  // The work area whose change notices concern this source (0: none).
  virtual int areaNumber() { return 0; }
  // Whether a record is marked deleted while deleted records are hidden:
  // a dialog that is to show it moves on instead.
  virtual bool recordDeleted(int64_t record) { return false; }
  // The record a step from `from` arrives at in the order and range of
  // `nav`; 0 when the step would leave the range (or nothing is there).
  virtual Result<int64_t> navigate(NavStep step, int64_t from, const Navigation& nav) { return int64_t{0}; }
  // Switches the table to an order for good (USR_ORDER).
  virtual Status setOrder(int order) { return Status::ok(); }
  // Whether this source still holds the lock of a record it locked.
  virtual bool holdsLock(int64_t record) { return false; }
};

}  // namespace zev::fw
