// zevdb upgrade DIR [--template DIR] [--pruefen]: brings a data set made by
// an earlier version to the table structure of the template (missing tables
// created, missing fields added, narrow fields widened, records kept, the
// old files copied to Sicherung<yyyymmdd>/), then the catalogue rows and
// tags. With --pruefen it only lists what would change (exit code 1 when
// something would). The program must be closed on every workstation.
#include "CommandLine.h"
#include "Commands.h"
#include "ConsoleUi.h"
#include "DataSetTemplate.h"
#include "ToolSupport.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"
#include "data/StructureUpgrade.h"

namespace zev::tool {
namespace {
constexpr const char* kUsage = "upgrade ORDNER [--template ORDNER] [--pruefen]";
}

int runUpgrade(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"template"}, {"pruefen"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau einen Ordner angeben.", kUsage);
  auto schema =
      data::DataSetSchema::load(ctx.platform, templateFolder(ctx.platform, cl.option("template"), ctx.programFile));
  if (!schema) return fail(ctx, schema.status());
  ConsoleUi ui(ctx.err);
  data::DataSession session(ctx.platform, ui);
  prepareEnvironment(session.env());
  data::StructureUpgrade upgrade(session, *schema);
  const std::string dir = cl.positional()[0];

  if (cl.flag("pruefen")) {
    auto changes = upgrade.compare(dir);
    if (!changes) return fail(ctx, changes.status());
    for (const auto& c : *changes) ctx.out << c.text() << "\n";
    if (changes->empty()) ctx.out << "Der Datenbestand hat den aktuellen Aufbau.\n";
    return changes->empty() ? kExitOk : kExitFailed;
  }
  auto done = upgrade.apply(dir);
  if (!done) return fail(ctx, done.status());
  for (const auto& c : done->changes) ctx.out << c.text() << "\n";
  if (!done->backup.empty()) ctx.out << "Die bisherigen Tabellen liegen in " << done->backup.string() << ".\n";
  if (done->catalogueRows) ctx.out << done->catalogueRows << " Zeilen im Indexkatalog ergänzt.\n";
  if (done->tagsBuilt) ctx.out << done->tagsBuilt << " Indizes erstellt.\n";
  for (const auto& p : done->problems) ctx.out << "FEHLER " << p << "\n";
  if (done->changes.empty() && done->catalogueRows == 0) ctx.out << "Der Datenbestand hat den aktuellen Aufbau.\n";
  return done->problems.empty() ? kExitOk : kExitFailed;
}

}  // namespace zev::tool
