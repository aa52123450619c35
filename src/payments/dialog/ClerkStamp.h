// The clerk stamp of the payment dialogs (control 1030): shows
// "SB: <clerk> - <date>" of the record's last change in grey and writes
// SACHB and GUELTIG (and MDT where asked) with every save.
#pragma once

#include <string>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "framework/RecordFields.h"

namespace zev::payments {

void bindClerkStamp(fw::Dialog& dialog, fw::RecordFields& fields, app::MainWindow& app, int id = 1030,
                    const std::string* mandant = nullptr);

}  // namespace zev::payments
