// The picker button beside an edit: the table view of a type opens in the
// pickers' slot 1 of the main window, and the key field of the row the
// clerk chooses there is written into the edit, trimmed. The output
// dialogs use it for text blocks, event kinds, fee codes and reasons.
//
//   case kTextPicker: fw::pickIntoEdit(shell_, *this, views, 15, kTextBlock, "TXTNR"); return;
#pragma once

#include <string>

#include "framework/DbViewRegistry.h"
#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "framework/TableViewDialog.h"

namespace zev::fw {

// The view standing on the edit's current text; nullptr when another view
// holds the slot (the clerk was told to close it first).
TableViewDialog* pickIntoEdit(ProgramShell& shell, Dialog& owner, const DbViewRegistry& views, int viewType,
                              int edit, std::string keyField);

}  // namespace zev::fw
