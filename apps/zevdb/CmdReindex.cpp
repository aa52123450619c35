// zevdb reindex TABLE [--index FILE,...]: every order of the structural CDX
// (and of the files named) built anew from the records.
#include "CommandLine.h"
#include "Commands.h"
#include "IndexOptions.h"
#include "ToolSupport.h"
#include "xbase/IndexCommands.h"

namespace zev::tool {
namespace {
constexpr const char* kUsage = "reindex TABELLE [--index DATEI,...]";
}

int runReindex(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"index"}, {});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau eine Tabelle angeben.", kUsage);

  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::OpenOptions options;
  options.exclusive = true;
  options.indexFiles = indexFilesOption(cl);
  auto opened = env.open(cl.positional()[0], options);
  if (!opened) return fail(ctx, opened.status());
  xbase::WorkArea& a = **opened;
  if (a.indexCount() == 0) return fail(ctx, Status::notFound("Die Tabelle " + a.table().name() + " hat keine Indexdatei."));
  Status s = xbase::IndexCommands::reindex(a);
  if (!s) return fail(ctx, s);
  for (int n = 1; n <= static_cast<int>(a.orderCount()); ++n) {
    xbase::OrderSource* o = a.orderAt(n);
    auto keys = o->keyCount();
    if (!keys) return fail(ctx, keys.status());
    ctx.out << "  " << describeOrder(*o) << "  (" << *keys << " Schlüssel)\n";
  }
  ctx.out << a.orderCount() << (a.orderCount() == 1 ? " Sortierung" : " Sortierungen") << " in " << a.indexCount()
          << (a.indexCount() == 1 ? " Datei" : " Dateien") << " neu aufgebaut.\n";
  s = env.closeAll();
  if (!s) return fail(ctx, s);
  return kExitOk;
}

}  // namespace zev::tool
