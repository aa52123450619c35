// The modes of a record dialog, by the letters the program has always used
// for them: the caption, the context menus and the hot keys go by them.
#pragma once

namespace zev::fw {

inline constexpr char kModeView = 'A';            // showing a record
inline constexpr char kModeEdit = 'E';            // changing it
inline constexpr char kModeNew = 'N';             // a new record
inline constexpr char kModeCopy = 'D';            // a new record copied from the shown one
inline constexpr char kModeSaveQuestion = 'S';    // asking whether to save
inline constexpr char kModeDeleteQuestion = 'R';  // asking whether to delete

}  // namespace zev::fw
