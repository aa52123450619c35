#include "common/AmountFunctions.h"

#include "base/GermanFormat.h"
#include "base/StringUtil.h"

namespace zev::common {

std::string formatAmount(Money nAmount) {
  std::string s = formatPicture(nAmount, "@E 99999.99");
  if (s.find('*') != std::string::npos) return formatDecimalComma(nAmount.toDecimal());
  for (char& c : s)
    if (c == '.') c = ',';
  return std::string(trimLeft(s));
}

}  // namespace zev::common
