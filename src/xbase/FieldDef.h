// One field of a DBF record as the table header describes it.
#pragma once

#include <cstdint>
#include <string>

namespace zev::xbase {

struct FieldDef {
  std::string name;   // upper case, at most 10 characters
  char type = 'C';    // C N D L M; other letters are foreign types kept as raw bytes
  uint16_t len = 0;   // bytes in the record
  uint8_t dec = 0;    // decimals of N fields
  uint32_t offset = 0;  // position in the record; byte 0 is the deleted flag
};

}  // namespace zev::xbase
