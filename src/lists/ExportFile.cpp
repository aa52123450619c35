#include "lists/ExportFile.h"

#include "base/FileIo.h"

namespace zev::lists {
namespace {

// The system error number the clerk's messages show (Windows numbering,
// which the support staff know).
int SystemErrorCode(const Status& s) {
  switch (s.code()) {
    case StatusCode::NotFound: return 3;
    case StatusCode::Locked:
    case StatusCode::ShareConflict: return 32;
    case StatusCode::NoSpace: return 112;
    default: return 5;
  }
}

}  // namespace

Status WriteExportFile(Platform& platform, Ui& ui, const std::filesystem::path& file, std::string_view bytes,
                       ExportFileWords words) {
  const std::string name = file.string();
  std::filesystem::path temp = file;
  temp += ".neu";
  // Creating: the folder must exist and take a new file.
  auto probe = platform.open(temp, OpenMode::CreateTruncate);
  if (!probe.isOk()) {
    if (words == ExportFileWords::Mailing) {
      ui.messageBox({"Fehler", "Kann auf " + name + " nicht schreiben.\r\nWird sie noch anderweitig verwendet ?",
                     Buttons::Ok, MessageIcon::Exclamation, 0});
    } else {
      ui.messageBox({"Fehler", "Fehler " + std::to_string(SystemErrorCode(probe.status())) + " beim Erstellen " + name,
                     Buttons::Ok, MessageIcon::Exclamation, 0});
    }
    return probe.status();
  }
  probe->reset();
  Status s = replaceFile(platform, file, temp, bytes);
  if (!s.isOk()) {
    (void)platform.remove(temp);
    if (words == ExportFileWords::Mailing) {
      ui.messageBox({"Fehler", "Kann auf " + name + " nicht schreiben.\r\nWird sie noch anderweitig verwendet ?",
                     Buttons::Ok, MessageIcon::Exclamation, 0});
    } else {
      ui.messageBox({"Fehler", "Fehler " + std::to_string(SystemErrorCode(s)) + " beim Schreiben auf " + name,
                     Buttons::Ok, MessageIcon::Exclamation, 0});
    }
  }
  return s;
}

}  // namespace zev::lists
