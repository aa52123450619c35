// Shared routines that only word a message: the work-table creation error,
// the question before a run with recorded errors, and the call stack text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/RuntimeError.h"
#include "base/UserMessage.h"
#include "common/Outcome.h"

namespace zev::common {

// For the codes 1 (an old file could not be removed) and 2 (creation failed)
// of the work-table creation: "Fehler " + code + " beim Anlegen von " + name,
// title "Hinweis an Entwickler", and not ok; any other code is ok.
// Routine SHOWCREATEERROR.
Outcome workTableCreateError(int nCode, std::string_view cName);

// A row of the table of recorded run errors (ERRTODBF).
struct RunErrorRow {
  std::string nameProc;   // NAMEPROC
  std::string pcName;     // PCNAME
  std::string mitgnr;     // MITGNR
  std::string bemerkung;  // BEMERKUNG
};

// The question before a run when errors of that run are recorded for this
// computer (rows whose trimmed NAMEPROC begins with the run name and whose
// PCNAME is this computer): text STR(count, 2) + " " + the last row's remark +
// " (" + run + ")" CR LF "Fortfahren?", title "Mitgl.Nr.: " + each member
// number followed by "; ". No such row: no question.
// Routine ISRUNERRORQUESTION.
std::optional<UserMessage> runErrorQuestion(const std::vector<RunErrorRow>& rows, std::string_view cRun,
                                              std::string_view computer);
// Whether the run may start: true without recorded errors, else the answer
// to the question (ask returns true for "Ja").
// Routine ISRUNERROR.
bool runMayStart(const std::vector<RunErrorRow>& rows, std::string_view cRun, std::string_view computer,
                const std::function<bool(const UserMessage&)>& ask);

// The call stack as text, one line per level: procedure + "(" + line + ")",
// lines separated by CR LF.
// Routine AUFRUFENDE.
std::string callStackText(const std::vector<CallPlace>& stack);

}  // namespace zev::common
