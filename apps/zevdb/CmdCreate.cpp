// zevdb create TABLE --fields "NAME C 30, BETRAG N 9 2, GEBDAT D, AKTIV L, NOTIZ M" [--dbt]
#include "CommandLine.h"
#include "Commands.h"
#include "ToolSupport.h"
#include "xbase/FieldListParser.h"

namespace zev::tool {
namespace {
constexpr const char* kUsage = "create TABELLE --fields \"NAME C 30, BETRAG N 9 2, GEBDAT D, AKTIV L, NOTIZ M\" [--dbt]";
}

int runCreate(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"fields"}, {"dbt"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau eine Tabelle angeben.", kUsage);
  auto text = cl.option("fields");
  if (!text) return usageError(ctx, "Die Felder fehlen (--fields).", kUsage);
  auto fields = xbase::FieldListParser::parse(*text);
  if (!fields) return fail(ctx, fields.status());

  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::CreateOptions options;
  if (cl.flag("dbt")) options.memo = xbase::MemoKind::Dbt;
  Status s = env.createTable(cl.positional()[0], *fields, options);
  if (!s.isOk()) return fail(ctx, s);
  ctx.out << "Tabelle " << cl.positional()[0] << " angelegt (" << fields->size() << " Felder).\n";
  return kExitOk;
}

}  // namespace zev::tool
