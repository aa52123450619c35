// Shows the member dialog's record again after a companion dialog changed
// the member (PERS2, TELEF, LEINZA, AKTENZ): the open member dialog, when
// it is only viewing, reads its record anew. The member dialog stays where
// it is when it is being changed.
#pragma once

#include "app/MainWindow.h"

namespace zev::members {

void refreshMemberDialog(app::MainWindow& app);

}  // namespace zev::members
