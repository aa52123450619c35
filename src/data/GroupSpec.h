// An application group of the index catalogue: its sequence value FOLGE and
// the caption the reorganisation dialog lists.
#pragma once

#include <string>

namespace zev::data {

struct GroupSpec {
  std::string folge;    // at most 2 characters
  std::string caption;  // ANWGRUPPE
  int line = 0;
};

}  // namespace zev::data
