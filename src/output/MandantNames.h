// The names of the association's mandants for the mandant box of the
// output dialogs: ZEVNAM of each code's ZEVSTAM2 row, or association number
// and code when the row is missing.
#pragma once

#include <string>
#include <vector>

#include "data/AppData.h"

namespace zev::output {

// `codes` empty stands for the one section without mandant code ("").
// Returns the codes used and their names, in the same order.
struct MandantNames {
  std::vector<std::string> codes, names;
};
MandantNames mandantNames(data::AppData& data, const std::vector<std::string>& codes);

}  // namespace zev::output
