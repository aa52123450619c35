// One index order (a CDX tag or an NTX file) as a work area navigates by it.
//
// The work area owns the record pointer; an order only translates between
// positions in its key sequence and record numbers. Every call that moves
// returns the record number the area should go to, or 0 when there is none
// (empty order or scope, or the move ran off either end). The area then reads
// that record, hides deleted records when asked to (by skipping on through
// the order in the same direction), and keeps Bof/Eof/Found.
//
// Current position: calls that start from the current record get the work
// area itself (`at`), standing on that record. The order locates the record
// by the pair (key computed from at.recordBytes(), at.recNo()), so it stays
// correct when the area moved by GoTo, when another order was active, or when
// the index file was changed by another process since the last call; an
// implementation may keep a cursor and use it when it still matches. When the
// current record has no key in this order (FOR condition false, UNIQUE
// duplicate) the order starts from the place where its key would be.
//
// Before any call that moves, the area has written pending changes of the
// current record (and made its index maintenance calls), so the record bytes
// in `at` are the ones on disk.
//
// Locks: the order takes and releases its index file's own read lock inside
// each call (shared mode); the area holds no table lock for navigation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Status.h"
#include "xbase/RecordSource.h"
#include "xbase/SeekKey.h"

namespace zev::xbase {

class OrderSource {
 public:
  virtual ~OrderSource() = default;

  // Description, as the index file holds it.
  virtual const std::string& tagName() const = 0;        // upper case
  virtual const std::string& bagName() const = 0;        // file name without extension
  virtual const std::string& keyExpression() const = 0;  // as written, e.g. "UPPER(NAME+VORNAME)"
  virtual const std::string& forExpression() const = 0;  // "" when the order has none
  virtual char keyType() const = 0;                      // 'C', 'N', 'D' or 'L'
  virtual bool isUnique() const = 0;
  virtual bool isDescending() const = 0;

  // First and last record in the order's logical direction (descending
  // orders start with the greatest key), within the scope when one is set.
  virtual Result<uint32_t> top() = 0;
  virtual Result<uint32_t> bottom() = 0;

  // Moves n keys (n != 0, negative = backwards) from the current record of
  // `at`. Returns 0 when the move runs off the end (the area then sets Eof
  // for n > 0, or Bof and goes to top() for n < 0).
  virtual Result<uint32_t> skip(const RecordSource& at, int64_t n) = 0;

  // Positions on a key (see SeekOptions). recNo 0 in the result sends the
  // area to Eof: an exact seek that found nothing, or a soft seek behind the
  // last key of the scope. A soft seek without a match returns the next key's
  // record with found false.
  virtual Result<SeekResult> seek(const SeekKey& key, SeekOptions options) = 0;

  // Whether the current record's key matches `key` the way a seek compares
  // (a shorter text key matches as a prefix). The area uses it to decide
  // Found after it skipped over hidden deleted records following a seek.
  virtual Result<bool> matches(const RecordSource& at, const SeekKey& key) = 0;

  // Position of the current record among the keys of the scope (1-based),
  // 0 when it has no key there; number of keys in the scope; the record at a
  // key position (0 when out of range). Browse grids use them for their
  // scroll bars.
  virtual Result<uint32_t> keyNo(const RecordSource& at) = 0;
  virtual Result<uint32_t> keyCount() = 0;
  virtual Result<uint32_t> recNoAtKeyNo(uint32_t keyNo) = 0;

  // Restricts navigation to keys from `top` to `bottom` (either may be
  // missing = open end). Text bounds match as prefixes, like seeks.
  virtual Status setScope(const std::optional<SeekKey>& top, const std::optional<SeekKey>& bottom) = 0;
  virtual void clearScope() = 0;
};

}  // namespace zev::xbase
