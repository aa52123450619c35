#include "framework/EditPicker.h"

#include "base/StringUtil.h"

namespace zev::fw {

TableViewDialog* pickIntoEdit(ProgramShell& shell, Dialog& owner, const DbViewRegistry& views, int viewType,
                              int edit, std::string keyField) {
  TableViewDialog* view = TableViewDialog::openInSlot(
      owner.app(), shell.slotDialog(1), views, shell.data(), &owner, viewType, {},
      [&owner, edit, keyField = std::move(keyField)](TableViewDialog& v) {
        Value chosen = v.field(keyField);
        owner.setText(edit, chosen.isText() ? std::string(trim(chosen.text())) : std::string());
      },
      Value(owner.getText(edit)));
  if (view) shell.setSlot(1, view);
  return view;
}

}  // namespace zev::fw
