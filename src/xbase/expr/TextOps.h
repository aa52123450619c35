// Text operations of the expression language on CP850 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zev::xbase::expr {

// Ordering of a and b by the German collation as = and < compare with exact
// mode off: a is compared on the length of b, so "ABC" = "AB" and every text
// equals "". Returns <0, 0, >0.
int compareText(std::string_view a, std::string_view b);

// Position of needle in hay (npos when missing or needle is empty); linear
// time also for long texts.
size_t findText(std::string_view hay, std::string_view needle, size_t from = 0);
size_t findLastText(std::string_view hay, std::string_view needle);

// Blanks, tabs, CR and LF only (EMPTY()).
bool isBlankText(std::string_view s);

// DESCEND() of one byte: reverses the German collation order.
uint8_t descendByte(uint8_t b);

}  // namespace zev::xbase::expr
