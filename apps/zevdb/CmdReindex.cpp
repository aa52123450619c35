// zevdb reindex TABLE [--index FILE,...]: every order of the structural CDX
// (and of the files named) built anew from the records. For a table of a
// data set the structural CDX is written anew from the tags its index
// catalogue lists (and the other tags the old file had, when it can be
// read): missing tags come back, and so does a file too damaged to open.
#include "CatalogueTags.h"
#include "CommandLine.h"
#include "Commands.h"
#include "IndexOptions.h"
#include "ToolSupport.h"
#include "base/StringUtil.h"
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
  auto opened = openTable(ctx, env, cl.positional()[0], options);
  if (!opened) return fail(ctx, opened.status());
  xbase::WorkArea& a = **opened;
  auto catalogue = catalogueTagsFor(ctx.platform, a.path());
  if (!catalogue) return fail(ctx, catalogue.status());
  Status s;
  if (*catalogue) {
    std::vector<xbase::IndexOnOptions> tags = (*catalogue)->tags;
    // Tags of the old file that the catalogue does not know are kept.
    for (size_t b = 0; b < a.indexCount(); ++b) {
      xbase::IndexBag* bag = a.index(b);
      if (!bag->isStructural()) continue;
      for (size_t k = 0; k < bag->orderCount(); ++k) {
        const xbase::OrderSource& o = *bag->order(k);
        bool listed = false;
        for (const auto& t : tags) listed = listed || equalsIgnoreCase(t.tag, o.tagName());
        if (!listed) tags.push_back(orderAsIndexOn(o));
      }
    }
    s = xbase::IndexCommands::rebuildStructuralIndex(a, tags);
    // Further files named with --index are built anew as well.
    if (s && a.indexCount() > 1) s = xbase::IndexCommands::reindex(a);
  } else if (!a.indexProblem().empty()) {
    s = Status::corrupt(a.indexProblem() + " Ihre Tags stehen nur im Index-Katalog (INDEX.DBF) eines Datenbestands, "
                        "der neben der Tabelle fehlt; bitte die Indexdatei mit zevdb index neu anlegen.");
  } else if (a.indexCount() == 0) {
    s = Status::notFound("Die Tabelle " + a.table().name() + " hat keine Indexdatei.");
  } else {
    s = xbase::IndexCommands::reindex(a);
  }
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
