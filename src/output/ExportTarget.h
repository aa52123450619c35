// The one rule for the name of an export file, for the program's own
// exports and for the report runtime's: a relative name lies in the stated
// folder (the data folder); the folder must exist (it is never created
// silently); the name must fit the file system; a name ending in ".XLS"
// means the Excel workbook of the same base name ending in ".xlsx". A name that breaks the rule
// is refused with a message for the clerk before anything is announced.
#pragma once

#include <filesystem>
#include <string>

#include "base/Platform.h"
#include "base/Status.h"

namespace zev::output {

// The full path of the export file `name` (UTF-8, "\" taken as "/"), or
// the refusal: "Der Ordner ><folder>< existiert nicht." or "Der Dateiname
// ><name>< ist zu lang."
Result<std::filesystem::path> resolveExportTarget(Platform& platform, const std::filesystem::path& folder,
                                                  const std::string& name);

}  // namespace zev::output
