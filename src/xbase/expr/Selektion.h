// Checking selection conditions before a run (the "Prüfen" button and every
// run that takes a condition), and the pseudo-fields they may use.
#pragma once

#include <optional>
#include <string_view>

#include "base/UserMessage.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/FunctionRegistry.h"

namespace zev::xbase::expr {

// The rejection text of a faulty condition; the fault's description is the
// title of the message.
inline constexpr const char* kFehlerhafteSelektion = "Fehlerhafte Selektion, bitte Schreibweise überprüfen!";

struct SelektionCheck {
  bool valid = false;  // true when the condition is empty or valid
  // Invalid: the rejection (title = the fault, text = kFehlerhafteSelektion
  // and the fault on a line of its own).
  // Valid and `show`: "Aktive Bedingung: " + line break + condition, title
  // "Hinweis". Otherwise empty.
  std::optional<UserMessage> message;
  // The compiled condition when valid and not empty.
  std::optional<Expression> expression;
};

// Tests a condition as typed (UTF-8, or CP850 with options.sourceIsCp850):
// line breaks become blanks; an empty condition is valid. The condition is
// compiled (unknown names and type conflicts are found in every part) and
// evaluated once on the current record of options.area / options.resolver:
// with every .AND. read as .OR., with every .OR. read as .AND., as written,
// and with every part evaluated, so that no short cut hides a failing part.
// requireLogical: the result must be logical (member selections, colour
// rules); otherwise any of text, number, date, logical is accepted.
SelektionCheck checkSelektion(std::string_view condition, const CompileOptions& options, bool show,
                              bool requireLogical = true);

// Registers the pseudo-fields of member conditions as calls of the
// program's functions (which the program registers itself):
// SUMOBG and MITGLIED->SUMOBG -> SUMMEOBG(), SUM1OBG and MITGLIED->SUM1OBG
// -> SUMME1OBG(), RECHTSCH->SUMOPRM -> SUMMEOPRM().
void ersetzeSummen(FunctionRegistry& registry);

}  // namespace zev::xbase::expr
