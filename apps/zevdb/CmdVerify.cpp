// zevdb verify DIR [--template DIR]: every table and tag of a data set, one
// line per table; exit code 0 when everything is sound, 1 otherwise. With a
// table instead of a folder: its orders (CmdVerifyTable.cpp).
#include <iomanip>

#include "CommandLine.h"
#include "Commands.h"
#include "ConsoleUi.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"
#include "data/DataSetVerifier.h"
#include "DataSetTemplate.h"
#include "ToolSupport.h"

namespace zev::tool {
namespace {
constexpr const char* kUsage =
    "verify ORDNER [--template ORDNER] [--streng] | verify TABELLE [--index DATEI,...] [--streng]";
}

int runVerify(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"template", "index"}, {"streng"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1)
    return usageError(ctx, "Bitte genau einen Ordner oder eine Tabelle angeben.", kUsage);
  // A table instead of a folder: its orders against its records.
  if (!ctx.platform.listDirectory(cl.positional()[0])) return runVerifyTable(ctx, cl);

  auto schema =
      data::DataSetSchema::load(ctx.platform, templateFolder(ctx.platform, cl.option("template"), ctx.programFile));
  if (!schema) return fail(ctx, schema.status());
  ConsoleUi ui(ctx.err);
  data::DataSession session(ctx.platform, ui);
  prepareEnvironment(session.env());
  data::DataSetVerifier verifier(session, &*schema);
  verifier.strictUnique = cl.flag("streng");
  auto check = verifier.verify(cl.positional()[0]);
  if (!check) return fail(ctx, check.status());

  for (const auto& t : check->tables) {
    ctx.out << (t.ok() ? "ok     " : "FEHLER ") << std::left << std::setw(9) << t.table << " " << t.records
            << " Sätze, " << t.tags << " Indizes\n";
    for (const auto& p : t.problems) ctx.out << "       " << p << "\n";
    for (const auto& note : t.notes) ctx.out << "       Hinweis: " << note << "\n";
  }
  int n = check->problems();
  if (n == 0) ctx.out << check->tables.size() << " Tabellen geprüft, keine Fehler.\n";
  else ctx.out << check->tables.size() << " Tabellen geprüft, " << n << (n == 1 ? " Fehler.\n" : " Fehler.\n");
  return n == 0 ? kExitOk : kExitFailed;
}

}  // namespace zev::tool
