// Makes the member master dialog reachable: command 101 "&Mitgliedsstamm"
// of the main window opens DIALOG_11 (or brings the open one to the front;
// the main window keeps it in oAdr).
#pragma once

namespace zev::app {
class ZEVWAPP;
}

namespace zev::members {

void RegisterMemberDialog(app::ZEVWAPP& app);

}  // namespace zev::members
