// Searching a shared table in the order keyed by a field without changing
// the order the table's other users have set: the order is switched for
// the search and back, the record pointer stays on what was found.
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::letters {

// The first order whose key expression begins with the field (as a whole
// name: "MITGNR" and "MITGNR+AKTENZ", not "MITGNRALT"); 0 when none.
int orderKeyedBy(const xbase::WorkArea& area, std::string_view field);

// Seeks the CP850 key in that order; NotFound when the table has none.
Result<bool> seekKeyedBy(xbase::WorkArea& area, std::string_view field, const std::string& keyCp850);

}  // namespace zev::letters
