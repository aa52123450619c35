// zevdb pack TABELLE|ORDNER [--index DATEI,...]
// Removes the deleted records of a table for good, with the engine's
// crash-safe rewrite (new files beside the old ones, swapped in at the end)
// and the table's orders built anew. The table must be free: a workstation
// that has it open makes the pack refuse and change nothing. For a folder
// every table in it is packed; tables in use are named and left as they are.
#include <algorithm>

#include "CommandLine.h"
#include "Commands.h"
#include "IndexOptions.h"
#include "ToolSupport.h"
#include "base/StringUtil.h"
#include "xbase/Environment.h"

namespace zev::tool {
namespace {

constexpr const char* kUsage = "pack TABELLE|ORDNER [--index DATEI,...]";

struct Packed {
  uint32_t kept = 0, removed = 0;
  size_t orders = 0;
};

Result<Packed> packTable(CommandContext& ctx, const CommandLine& cl, const std::string& table) {
  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::OpenOptions options;
  options.exclusive = true;
  options.indexFiles = indexFilesOption(cl);
  auto opened = openTable(ctx, env, table, options);
  if (!opened) return opened.status();
  xbase::WorkArea& a = **opened;
  // A damaged file is not rewritten: a table or memo cut short would lose
  // what is missing for good, an index left out would no longer fit.
  ZEV_ASSIGN_OR_RETURN(std::string cutShort, a.table().lengthProblem());
  if (!cutShort.empty()) return Status::corrupt(cutShort + " Bitte erst die Sicherung prüfen; nichts gepackt.");
  if (!a.indexProblem().empty())
    return Status::corrupt(a.indexProblem() + " Bitte erst die Indizes neu aufbauen (zevdb reindex); nichts gepackt.");
  ZEV_ASSIGN_OR_RETURN(uint32_t before, a.lastRec());
  ZEV_RETURN_IF_ERROR(a.pack());
  ZEV_ASSIGN_OR_RETURN(uint32_t after, a.lastRec());
  Packed p{after, before - after, a.orderCount()};
  ZEV_RETURN_IF_ERROR(env.closeAll());
  return p;
}

void report(CommandContext& ctx, const std::string& name, const Packed& p) {
  ctx.out << name << ": " << p.kept << " Sätze behalten, " << p.removed << " gelöschte entfernt";
  if (p.orders > 0) ctx.out << ", " << p.orders << (p.orders == 1 ? " Sortierung" : " Sortierungen") << " neu aufgebaut";
  ctx.out << ".\n";
}

}  // namespace

int runPack(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"index"}, {});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau eine Tabelle oder einen Ordner angeben.", kUsage);
  const std::string& target = cl.positional()[0];

  auto files = ctx.platform.listDirectory(target);
  if (!files) {
    auto p = packTable(ctx, cl, target);
    if (!p) return fail(ctx, p.status());
    report(ctx, std::filesystem::path(target).filename().string(), *p);
    return kExitOk;
  }
  std::vector<std::string> tables;
  for (const auto& f : *files)
    if (toUpperAscii(std::filesystem::path(f).extension().string()) == ".DBF") tables.push_back(f);
  std::sort(tables.begin(), tables.end());
  int refused = 0;
  for (const auto& t : tables) {
    auto p = packTable(ctx, cl, (std::filesystem::path(target) / t).string());
    if (p) {
      report(ctx, t, *p);
    } else {
      ctx.out << t << ": nicht gepackt. " << p.status().message() << "\n";
      ++refused;
    }
  }
  ctx.out << tables.size() << " Tabellen, " << (tables.size() - refused) << " gepackt";
  if (refused > 0) ctx.out << ", " << refused << " nicht (siehe oben)";
  ctx.out << ".\n";
  return refused == 0 ? kExitOk : kExitFailed;
}

}  // namespace zev::tool
