// What the printed lists of the debit run (bank list, returned debits)
// share: the member's name as the lists show it, the telephone-book order
// of names, and the making of the local work table a layout prints.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "data/DataSession.h"
#include "xbase/FieldDef.h"
#include "xbase/WorkArea.h"

namespace zev::payments::debit {

class DebitListTable {
 public:
  // "Name, Vorname" of the member (only the name without a first name);
  // "" when the member is not in MITGLIED any more.
  static Result<std::string> memberName(xbase::WorkArea& mitglied, const std::string& memberNumber);

  // Names in telephone-book order ("Öztürk" among the O), then member
  // numbers.
  static bool nameBefore(const std::string& nameA, const std::string& numberA, const std::string& nameB,
                         const std::string& numberB);

  // Creates the work table anew with `fields` and appends `rows` records,
  // each filled by `fill(area, index)`. The error names the table when it
  // cannot be made.
  static Status write(data::DataSession& session, const std::filesystem::path& table,
                      const std::vector<xbase::FieldDef>& fields, size_t rows,
                      const std::function<Status(xbase::WorkArea&, size_t)>& fill,
                      const std::function<void()>& idle = {});
};

}  // namespace zev::payments::debit
