// Writing a list's export file with the run's messages: "Fehler <n> beim
// Erstellen <file>" when it cannot be made, "Fehler <n> beim Schreiben auf
// <file>" when the bytes do not get in (n the system's error number). The
// mailing list has its own words for a file that another program holds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "output/ExportTable.h"

namespace zev::lists {

enum class ExportFileWords { Standard, Mailing };

// The file is replaced only when the new one is complete.
Status writeExportFile(Platform& platform, Ui& ui, const std::filesystem::path& file, std::string_view bytes,
                       ExportFileWords words = ExportFileWords::Standard);

// True when the file name asks for a table (".DBF" or ".XLS") instead of
// the export's text form.
bool isTableExportName(const std::string& file);
// The rows as a dBASE table (".DBF") or a spreadsheet (".XLS"), with the
// same messages.
Status writeExportTable(Platform& platform, Ui& ui, const std::filesystem::path& file,
                        const output::ExportTable& table, ExportFileWords words = ExportFileWords::Standard);

}  // namespace zev::lists
