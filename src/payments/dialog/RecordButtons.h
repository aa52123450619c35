// The record buttons of the payment dialogs ("Neu", "Ändern", "Speichern",
// "Abbrechen", "Löschen") and the dialog action a click on each asks for.
#pragma once

#include "framework/Messages.h"

namespace zev::payments {

struct RecordButtons {
  // The dialog action (fw::USR_NEW ...) of record button `id`; 0 for any other control.
  static int actionOf(int id, int newId, int editId, int deleteId, int saveId, int cancelId) {
    if (id == newId) return fw::USR_NEW;
    if (id == editId) return fw::USR_EDIT;
    if (id == deleteId) return fw::USR_DEL;
    if (id == saveId) return fw::USR_SAVE;
    if (id == cancelId) return fw::USR_CANCEL;
    return 0;
  }
};

}  // namespace zev::payments
