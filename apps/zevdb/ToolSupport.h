// Helpers shared by the zevdb commands: the engine environment the tool
// works in, error output, and field values as JSON or plain text.
#pragma once

#include <string>

#include "Command.h"
#include "base/Status.h"
#include "xbase/Environment.h"

namespace zev::tool {

// Settings of the tool's engine environment. The index support installs its
// opener here, so that every command sees the tables' index tags.
void prepareEnvironment(xbase::Environment& env);

// Opens a table for a command. A structural index that is too damaged to
// open leaves the table open without it (for reading: dump and info work,
// reindex can build it anew); a table or memo file that was cut short opens
// as far as it goes. Either is shown as a warning on stderr.
Result<xbase::WorkArea*> openTable(CommandContext& ctx, xbase::Environment& env, const std::string& table,
                                   xbase::OpenOptions options = {});

// Prints "zevdb: <message>" on stderr and returns kExitFailed.
int fail(CommandContext& ctx, const Status& status);
// Prints the message and the command's usage line; returns kExitUsage.
int usageError(CommandContext& ctx, const std::string& message, const char* usage);

// A field of the current record as a JSON value: C/M strings (C right-
// trimmed), N numbers with the field's decimals, D "yyyymmdd" or "", L
// true/false, other types as a string of hex digits.
Result<std::string> fieldAsJson(const xbase::WorkArea& area, int index);
// Text for the human-readable listing: line breaks, tabs and backslashes
// written as \r \n \t \\.
std::string escapeControls(const std::string& s);
// The same value as plain text for the human-readable listing (line breaks
// and tabs shown as \r \n \t).
Result<std::string> fieldAsText(const xbase::WorkArea& area, int index);

}  // namespace zev::tool
