#include "lists/ExportFile.h"

#include "base/FileIo.h"
#include "output/DbfExportWriter.h"
#include "output/ExportFormat.h"
#include "output/SpreadsheetExportWriter.h"

namespace zev::lists {
namespace {

// The system error number the clerk's messages show (Windows numbering,
// which the support staff know).
int systemErrorCode(const Status& s) {
  switch (s.code()) {
    case StatusCode::NotFound: return 3;
    case StatusCode::Locked:
    case StatusCode::ShareConflict: return 32;
    case StatusCode::NoSpace: return 112;
    default: return 5;
  }
}

void tellFailure(Ui& ui, const std::string& name, const Status& s, ExportFileWords words, bool creating) {
  if (words == ExportFileWords::Mailing) {
    ui.messageBox({"Fehler", "Kann auf " + name + " nicht schreiben.\r\nWird sie noch anderweitig verwendet ?",
                   Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  ui.messageBox({"Fehler",
                 "Fehler " + std::to_string(systemErrorCode(s)) + (creating ? " beim Erstellen " : " beim Schreiben auf ") +
                     name,
                 Buttons::Ok, MessageIcon::Exclamation, 0});
}

}  // namespace

Status writeExportFile(Platform& platform, Ui& ui, const std::filesystem::path& file, std::string_view bytes,
                       ExportFileWords words) {
  const std::string name = file.string();
  std::filesystem::path temp = file;
  temp += ".neu";
  // Creating: the folder must exist and take a new file.
  auto probe = platform.open(temp, OpenMode::CreateTruncate);
  if (!probe.isOk()) {
    tellFailure(ui, name, probe.status(), words, true);
    return probe.status();
  }
  probe->reset();
  Status s = replaceFile(platform, file, temp, bytes);
  if (!s.isOk()) {
    (void)platform.remove(temp);
    tellFailure(ui, name, s, words, false);
  }
  return s;
}

bool isTableExportName(const std::string& file) {
  const output::ExportFormat f = output::exportFormatOf(file);
  return f == output::ExportFormat::Dbf || f == output::ExportFormat::Xls;
}

Status writeExportTable(Platform& platform, Ui& ui, const std::filesystem::path& file,
                        const output::ExportTable& table, ExportFileWords words) {
  if (output::exportFormatOf(file.string()) == output::ExportFormat::Xls) {
    auto workbook = output::SpreadsheetExportWriter::render(table);
    if (!workbook) {
      tellFailure(ui, file.string(), workbook.status(), words, true);
      return workbook.status();
    }
    return writeExportFile(platform, ui, file, *workbook, words);
  }
  // The folder must take a new file, as for the text form.
  std::filesystem::path probeName = file;
  probeName += ".neu";
  auto probe = platform.open(probeName, OpenMode::CreateTruncate);
  if (!probe.isOk()) {
    tellFailure(ui, file.string(), probe.status(), words, true);
    return probe.status();
  }
  probe->reset();
  (void)platform.remove(probeName);
  Status s = output::DbfExportWriter::write(table, platform, file);
  if (!s.isOk()) tellFailure(ui, file.string(), s, words, false);
  return s;
}

}  // namespace zev::lists
