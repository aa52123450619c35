// The zevdb commands, one file each.
#pragma once

#include "Command.h"

namespace zev::tool {

int runInfo(CommandContext& ctx);
int runDump(CommandContext& ctx);
int runCreate(CommandContext& ctx);
int runAppend(CommandContext& ctx);
int runInit(CommandContext& ctx);
int runDemo(CommandContext& ctx);
int runVerify(CommandContext& ctx);
int runUpgrade(CommandContext& ctx);
int runIndex(CommandContext& ctx);
int runReindex(CommandContext& ctx);
int runPack(CommandContext& ctx);
int runStatement(CommandContext& ctx);
int runDebitTestRun(CommandContext& ctx);
int runUserPassword(CommandContext& ctx);
// verify with a table instead of a folder (called by runVerify).
class CommandLine;
int runVerifyTable(CommandContext& ctx, const CommandLine& cl);

}  // namespace zev::tool
