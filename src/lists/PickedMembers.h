// The member numbers a clerk types into the "Mitglieds-Nr." memo of an
// output dialog: one per line (the memo edit hands its lines over with CR
// LF) or separated by commas or semicolons; blanks around them do not count.
#pragma once

#include <string>
#include <vector>

namespace zev::lists {

std::vector<std::string> pickedMemberNumbers(const std::string& text);

}  // namespace zev::lists
