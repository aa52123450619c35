// zevdb index TABLE --tag NAME --key EXPR [--for COND] [--unique]
// [--descending] [--file FILE] [--index FILE,...]: INDEX ON over every
// record, into the structural CDX (made when missing) or the file named.
#include "CommandLine.h"
#include "Commands.h"
#include "IndexOptions.h"
#include "ToolSupport.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"

namespace zev::tool {
namespace {
constexpr const char* kUsage =
    "index TABELLE --tag NAME --key AUSDRUCK [--for BEDINGUNG] [--unique] [--descending] [--file DATEI] "
    "[--index DATEI,...]";
}

int runIndex(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"tag", "key", "for", "file", "index"}, {"unique", "descending"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau eine Tabelle angeben.", kUsage);
  if (!cl.option("key")) return usageError(ctx, "Der Schlüsselausdruck (--key) fehlt.", kUsage);
  xbase::IndexOnOptions o;
  o.tag = cl.option("tag").value_or("");
  o.key = *cl.option("key");
  o.forCondition = cl.option("for").value_or("");
  o.unique = cl.flag("unique");
  o.descending = cl.flag("descending");
  o.file = cl.option("file").value_or("");
  if (o.tag.empty() && (o.file.empty() || xbase::StandardIndexes::isCompound(o.file)))
    return usageError(ctx, "Der Name des Tags (--tag) fehlt.", kUsage);

  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::OpenOptions options;
  options.exclusive = true;
  options.indexFiles = indexFilesOption(cl);
  auto opened = openTable(ctx, env, cl.positional()[0], options);
  if (!opened) return fail(ctx, opened.status());
  xbase::WorkArea& a = **opened;
  auto order = xbase::IndexCommands::indexOn(a, o);
  if (!order) return fail(ctx, order.status());
  auto keys = a.keyCount();
  if (!keys) return fail(ctx, keys.status());
  auto records = a.lastRec();
  std::string file;
  for (size_t i = 0; i < a.indexCount(); ++i)
    for (size_t k = 0; k < a.index(i)->orderCount(); ++k)
      if (a.index(i)->order(k) == *order) file = a.index(i)->path().filename().string();
  ctx.out << "Index angelegt: " << describeOrder(**order) << "\n"
          << "  " << *keys << " Schlüssel aus " << records.valueOr(0) << " Sätzen in " << file << "\n";
  Status s = env.closeAll();
  if (!s) return fail(ctx, s);
  return kExitOk;
}

}  // namespace zev::tool
