// The list runs' condition through the member selection: pseudo-fields and
// the sums, the check that a member condition is logical, and the related
// tables put on each member before the test.
#pragma once

#include "base/Ui.h"
#include "lists/MemberListRun.h"

namespace zev::lists {

// A factory for MemberListRun. Member conditions (every list but the notes
// list) go through the member selection; a fault is shown through `ui`. The
// notes list's condition reads the notes table and is compiled over it.
ConditionFactory selectionConditionFactory(Ui* ui);

}  // namespace zev::lists
