#include "common/ProfileFunctions.h"

namespace zev::common {

std::string readProfileString(std::string_view cSection, std::string_view cKey, std::string_view cDefault,
                               IniFile& xStore) {
  return xStore.getString(cSection, cKey, cDefault);
}

int64_t readProfileInt(std::string_view cSection, std::string_view cKey, int64_t nDefault, IniFile& xStore) {
  return xStore.getInt(cSection, cKey, nDefault);
}

Status writeProfileString(std::string_view cSection, std::string_view cKey, std::string_view cValue,
                            IniFile& xStore) {
  return xStore.writeString(cSection, cKey, cValue);
}

}  // namespace zev::common
