// Makes the member dialogs reachable: command 101 "&Mitgliedsstamm" of the
// main window opens MemberMasterDialog (or brings the open one to the front;
// the main window keeps it in oAdr), command 109 "&Daten zum Verein" the
// association data dialog.
#pragma once

namespace zev::app {
class MainWindow;
}

namespace zev::members {

void registerMemberDialog(app::MainWindow& app);

}  // namespace zev::members
