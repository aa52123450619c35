// zevdb init DIR [--verein NN] [--name TEXT] [--template DIR] [--ohne-index]
// A complete, empty, working data set: every table, the index catalogue,
// the starting rows, ZEV4W.INI, and every catalogued index.
#include "CommandLine.h"
#include "Commands.h"
#include "ConsoleUi.h"
#include "data/DataSession.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "data/ReportLayoutCopy.h"
#include "DataSetTemplate.h"
#include "ToolSupport.h"

namespace zev::tool {
namespace {
constexpr const char* kUsage = "init ORDNER [--verein NN] [--name TEXT] [--template ORDNER] [--ohne-index]";
}

int runInit(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"verein", "name", "template"}, {"ohne-index"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau einen Ordner angeben.", kUsage);

  std::filesystem::path templateDir = templateFolder(ctx.platform, cl.option("template"), ctx.programFile);
  auto schema = data::DataSetSchema::load(ctx.platform, templateDir);
  if (!schema) return fail(ctx, schema.status());

  ConsoleUi ui(ctx.err);
  data::DataSession session(ctx.platform, ui);
  prepareEnvironment(session.env());
  data::NewDataSetOptions o;
  o.verein = cl.option("verein").value_or("01");
  o.name = cl.option("name").value_or("Mieterverein");
  o.buildIndexes = !cl.flag("ohne-index");
  data::DataSetCreator creator(session, *schema);
  auto report = creator.create(cl.positional()[0], o);
  if (!report) return fail(ctx, report.status());
  auto layouts = data::copyReportLayouts(ctx.platform, templateDir, cl.positional()[0]);
  if (!layouts) return fail(ctx, layouts.status());
  ctx.out << "Datenbestand in " << cl.positional()[0] << " angelegt: " << report->tables << " Tabellen, "
          << report->rows << " Startsätze, " << report->tags << " Indizes.\n";
  return ui.messages() == 0 ? kExitOk : kExitFailed;
}

}  // namespace zev::tool
