// The member records' tasks of the program start (after the login, with the
// tables open): the scheduled address changes whose date has come are
// applied (DueAddressChanges, routine LOOKUP_ADR).
//
//   options.startTasks = zev::members::runMemberStartTasks;
#pragma once

#include "app/MainWindow.h"

namespace zev::members {

void runMemberStartTasks(app::MainWindow& app);

}  // namespace zev::members
