// The framework's own numbered texts: mode captions, the questions before
// saving and deleting, the hints for commands that do not apply, the wait
// text. Dialogs refer to them by number, as the program always has.
#pragma once

#include <string>

namespace zev::fw {

// The text with the given number; "" for a number that has none.
// Routine T2.
const std::string& frameworkText(int number);

}  // namespace zev::fw
