// An index file attached to a work area (a CDX compound file with its tags,
// or one NTX file): the orders it offers and the maintenance calls the area
// makes around every record change so that every open tag stays current.
//
// The area calls each attached bag in attachment order (the structural CDX
// first). `rec` is always the work area itself, standing on the record
// concerned; the bag evaluates its key and FOR expressions on it.
//
// Calling protocol for an existing record r:
//   1. The area holds the lock on r (shared mode: record lock or file lock;
//      exclusive mode: none needed). After taking a record lock the area has
//      re-read r from disk.
//   2. beforeChange(rec) — once, before the first modification of the
//      record buffer (a field put, delete, recall). rec.recordBytes() are
//      still the bytes on disk, so the bag can compute and remember the old
//      keys and FOR results. When it fails, the modification is refused and
//      the record stays as it is.
//   3. Further modifications of the same record make no more calls.
//      afterWrite follows every beforeChange, also when in the end nothing
//      was changed (a refused memo write, WorkArea::revert()); the bag then
//      finds the keys unchanged.
//   4. afterWrite(rec) — once the changed record has been written to the
//      table file, at the next flush point: commit, unlock, any movement of
//      the record pointer, a lock or append of another record, close. Still
//      under the record lock. rec.recordBytes() are the new bytes; the bag
//      removes old keys and inserts new ones wherever a key or a FOR result
//      changed. When it fails, the record is in the table but the index may
//      lag; the error is returned by the call that flushed.
//
// For a record appended by this area:
//   1. appendBlank reserves the record number under the append lock and
//      locks the new record; nothing is written yet.
//   2. Modifications make no beforeChange call (there are no old keys).
//   3. afterAppend(rec) — at the record's first flush point (see above),
//      once the filled record has been written (in one write, after which
//      the append lock goes), under its record lock. The bag inserts the
//      record's keys. (Other processes may briefly see the new record
//      without keys, as with other dBASE engines.)
//
// After pack and zap (exclusive use only):
//   afterPack(table) — the table file has been replaced by its packed copy;
//   record numbers have changed. The bag rebuilds every tag from `table`.
//   afterZap() — the table has no records any more; the bag empties its tags.
//
// flush() — on commit and close: write anything buffered, keep the files
// consistent for other processes (CDX change counter etc.).
//
// Errors are returned as Status values; a bag never throws.
#pragma once

#include <cstddef>
#include <filesystem>

#include "base/Status.h"
#include "xbase/OrderSource.h"
#include "xbase/RecordSource.h"
#include "xbase/TableScan.h"

namespace zev::xbase {

class IndexBag {
 public:
  virtual ~IndexBag() = default;

  virtual const std::filesystem::path& path() const = 0;
  // The CDX with the table's own base name, opened with the table.
  virtual bool isStructural() const = 0;

  // Orders of this file in order-number sequence (CDX: creation order of
  // the tags, which is the order of their headers in the file).
  virtual size_t orderCount() const = 0;
  virtual OrderSource* order(size_t i) = 0;

  // Maintenance (protocol above).
  virtual Status beforeChange(const RecordSource& rec) = 0;
  virtual Status afterWrite(const RecordSource& rec) = 0;
  virtual Status afterAppend(const RecordSource& rec) = 0;
  virtual Status afterPack(TableScan& table) = 0;
  virtual Status afterZap() = 0;
  virtual Status flush() = 0;
};

}  // namespace zev::xbase
