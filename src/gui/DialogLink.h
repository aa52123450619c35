// What a dialog's widgets hold of their dialog model: a pointer the window
// clears when the dialog is destroyed, so a widget that is still handling an
// event afterwards (the dialog closed on Escape) never reaches a dialog that
// is gone.
#pragma once

#include <memory>

namespace zev::fw {
class Dialog;
}

namespace zev::gui {

struct DialogLink {
  fw::Dialog* dialog = nullptr;
};
using DialogRef = std::shared_ptr<DialogLink>;

}  // namespace zev::gui
