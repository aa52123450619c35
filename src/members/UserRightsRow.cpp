#include "members/UserRightsRow.h"

#include <cstdlib>

#include "base/StringUtil.h"
#include "xbase/WorkArea.h"

namespace zev::members {

Status UserRightsRow::check(const std::string& runningNumber, const std::string& loginName) {
  if (trim(runningNumber).empty()) return Status::invalid("Bitte geben Sie eine lfd. Nummer (z.B.: >01<) ein!");
  static const char* const kRefused[] = {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß", "é", "á", "è",
                                         "à", "&", "É", "'", "È", "Ó"};
  for (const char* c : kRefused)
    if (loginName.find(c) != std::string::npos) return Status::invalid(std::string("Zeichen >") + c + "< nicht erlaubt.");
  return Status::ok();
}

Result<std::string> UserRightsRow::nextNumber(xbase::WorkArea& rechte) {
  int highest = 0;
  for (Status s = rechte.goTop(); ; s = rechte.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (rechte.eof()) break;
    highest = std::max(highest, std::atoi(std::string(trim(rechte.getText("LFDNR").valueOr(""))).c_str()));
  }
  std::string n = std::to_string(highest + 1);
  return n.size() < 2 ? "0" + n : n;
}

}  // namespace zev::members
