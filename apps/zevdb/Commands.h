// The zevdb commands, one file each.
#pragma once

#include "Command.h"

namespace zev::tool {

int runInfo(CommandContext& ctx);
int runDump(CommandContext& ctx);
int runCreate(CommandContext& ctx);
int runAppend(CommandContext& ctx);
int runInit(CommandContext& ctx);
int runVerify(CommandContext& ctx);

}  // namespace zev::tool
