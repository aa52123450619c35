#include "common/WorkTableFunctions.h"

#include "common/MessageFunctions.h"
#include "data/WorkTable.h"

namespace zev::common {

bool createWorkTable(data::DataSession& session, Ui& ui, const std::string& cFile,
                     const std::vector<xbase::FieldDef>& aStruct, const std::string& cDriver,
                     const std::function<void()>& idle) {
  Status why;
  const int code = data::WorkTable::createLocal(session, cFile, aStruct, cDriver, idle, &why);
  const std::string name = data::WorkTable::normalisedName(cFile).filename().string();
  Outcome shown = workTableCreateError(code, name);
  if (shown.ok && code == data::WorkTable::kCreated) return true;
  session.log("Fehler " + std::to_string(code) + " beim Anlegen von " + name, why.message());
  if (shown.message) {
    ui.messageBox({shown.message->title, shown.message->text, Buttons::Ok, shown.message->icon, 0});
  } else {
    ui.messageBox({"Hinweis an Entwickler", "Fehler " + std::to_string(code) + " beim Anlegen von " + name,
                   Buttons::Ok, MessageIcon::Exclamation, 0});
  }
  return false;
}

}  // namespace zev::common
