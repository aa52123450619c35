// Checks the index files of a work area against its records: each file is
// sound page by page (IndexVerifier), and each order holds exactly the keys
// its records should give — one per record whose FOR condition holds, for
// unique orders only the lowest record of each key value — in key order,
// and the key of every such record is found by a seek.
//
// A unique order kept by the other engine of this file family may lack keys:
// that engine does not give a key value to the next record when the record
// holding it changes. Such an order is still sound for its readers (every
// key it holds belongs to its record, no value twice, all found by a seek);
// unless the check is strict, that is a note, not a fault.
//
// Beside workstations that go on writing, each file is checked in one state:
// its index read lock is held for the whole check, and a record that
// another workstation holds locked (its change is under way, its keys wait
// for that lock) is left out instead of being reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::xbase {

struct OrderCheck {
  std::string file;  // index file name
  std::string tag;
  uint64_t keys = 0;      // keys the order holds
  uint64_t expected = 0;  // keys the records give
  std::vector<std::string> problems;  // German, one per finding
  std::vector<std::string> notes;     // what is worth knowing but no fault
  bool ok() const { return problems.empty(); }
};

struct IndexCheck {
  std::vector<std::string> fileProblems;  // damaged pages, one per file
  std::vector<OrderCheck> orders;
  bool ok() const;
  size_t problemCount() const;
};

class OrderVerifier {
 public:
  // At most this many findings are listed per order (then a count).
  static constexpr size_t kMaxFindings = 10;

  // Errors only when the records cannot be read; findings are in the result.
  // strictUnique: a unique order must hold the first record of every key value.
  static Result<IndexCheck> verify(WorkArea& area, bool strictUnique = true);
};

}  // namespace zev::xbase
