// Reading and writing single settings. The store is an INI file: the central
// or data-directory ZEV4W.INI, any other INI file (ConfigStores::file), or the
// per-user store (ConfigStores::user), which stands in for the registry key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/IniFile.h"

namespace zev::common {

std::string GETPVPROFSTRINGREG(std::string_view cSection, std::string_view cKey, std::string_view cDefault,
                               IniFile& xStore);
int64_t GETPVPROFINTREG(std::string_view cSection, std::string_view cKey, int64_t nDefault, IniFile& xStore);
Status WRITEPVPROFSTRINGREG(std::string_view cSection, std::string_view cKey, std::string_view cValue,
                            IniFile& xStore);

}  // namespace zev::common
