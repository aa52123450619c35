// F_TastenReaktion: what a hot key does, decided from the facts of the
// moment. The main window carries the decision out (posting a command,
// moving the focus to a search field, asking a question); the key itself
// still reaches the focused control.
#pragma once

#include <optional>
#include <string>

#include "app/ShellFacts.h"

namespace zev::app {

struct KeyReaction {
  enum class Kind {
    Nothing,
    ArmEnter,          // lEnter := true (the Enter that closed a password prompt)
    PostMainCommand,   // command `id` posted to the main window
    PostToWindow,      // command `id` posted to window `window`
    RecordCommand,     // record command `id` to the active dialog
    SearchField,       // control `control` of `window` focused, selection selStart..selEnd (-1: to the end)
    ContextAtFocus,    // the context menu of the focused control, as on a right-click
    OpenResubmissions, // the resubmission overview (slot 48)
    AskUnlockAll,      // question, then every record lock of this workstation released
    DeleteReference,   // the member's VERWEIS entry, after a question
    DeleteMemberOnly,  // the member record alone, after the password and a question
    CopyBlankPicture,  // Alt-R
  };
  Kind kind = Kind::Nothing;
  int window = 0;
  int id = 0;
  int control = 201;
  int selStart = 0;
  int selEnd = -1;

  friend bool operator==(const KeyReaction&, const KeyReaction&) = default;
};

// Reaction codes: F2 1, Alt-F2 2, F3..F12 3..12, Enter 13, Alt-F10 14,
// Alt-F12 15, Alt-F9 16, cursor up 38, down 40, Alt+letter the letter's code,
// Ctrl-T 84, Ctrl-W 88.
KeyReaction keyReaction(int n, const ShellFacts& f);

// Whether Enter may save the active dialog (the exceptions of Enter-as-save).
bool enterMaySave(const ShellFacts& f);

// A readable form for tests and the log ("PostToWindow 102 -> 7").
std::string describe(const KeyReaction& r);

}  // namespace zev::app
