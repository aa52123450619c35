// Shared routines for paths and folders. Paths use "/"; a "\" in a path that
// came from a Windows setting is taken as a separator as well.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "common/Outcome.h"

namespace zev::common {

// Splits a path: returns the folder part up to and including the last "/"
// (or "\" or ":"); cFile receives the rest in upper case.
// Routine FILEPATH.
std::string splitFilePath(std::string& cFile);

// Creates a folder path level by level; a level that contains "%" is replaced
// by cReplacement. A level that cannot be created gives the message "Konnte " +
// path so far + " nicht anlegen!" (title "Fehler" + an error code in two places).
// Routine MAKEPFAD.
Outcome makePath(Platform& platform, std::string_view cPath, std::string_view cReplacement);

// The per-user work folder, ending in "/": $HOMESHARE, else (only with lUser)
// the user's cache folder ($XDG_CACHE_HOME, ~/.cache), followed by cName
// (default: the program file's name without extension) and "TEMP"; both
// folders are created when missing; else the system temp folder.
// Routine GETTMPPFAD.
std::string tempFolder(Platform& platform, const std::filesystem::path& programFile, std::string_view cName = {},
                       bool lUser = true);

// The per-user settings folder, ending in "/": the user's configuration folder
// ($XDG_CONFIG_HOME, ~/.config) + cName (default as above), created when
// missing; "" when it cannot be created. lUser is kept for the call form; the
// folder is always the user's own.
// Routine GETINIPFAD.
std::string iniFolder(Platform& platform, const std::filesystem::path& programFile, std::string_view cName = {},
                       bool lUser = true);

}  // namespace zev::common
