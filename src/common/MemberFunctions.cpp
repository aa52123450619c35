#include "common/MemberFunctions.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::common {

std::string checkedMemberNumber(std::string_view cNumber, std::string_view sMitpic) {
  std::u32string number;
  for (size_t i = 0; i < cNumber.size();) number += nextUtf8(cNumber, i);
  for (size_t place = utf8Length(sMitpic); place >= 2; --place) {
    if (place <= number.size() && number[place - 1] >= U'0' && number[place - 1] <= U'9') break;
    if (number.size() > place - 1) number.resize(place - 1);
  }
  std::string out;
  for (char32_t c : number) appendUtf8(out, c);
  return out;
}

int countFeeClass(int n, std::string_view cClass) { return trim(cClass).empty() ? n : n + 1; }

}  // namespace zev::common
