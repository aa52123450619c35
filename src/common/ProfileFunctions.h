// Reading and writing single settings. The store is an INI file: the central
// or data-directory ZEV4W.INI, any other INI file (ConfigStores::file), or the
// per-user store (ConfigStores::user), which stands in for the registry key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/IniFile.h"

namespace zev::common {

// Routine GETPVPROFSTRINGREG.
std::string readProfileString(std::string_view cSection, std::string_view cKey, std::string_view cDefault,
                               IniFile& xStore);
// Routine GETPVPROFINTREG.
int64_t readProfileInt(std::string_view cSection, std::string_view cKey, int64_t nDefault, IniFile& xStore);
// Routine WRITEPVPROFSTRINGREG.
Status writeProfileString(std::string_view cSection, std::string_view cKey, std::string_view cValue,
                            IniFile& xStore);

}  // namespace zev::common
