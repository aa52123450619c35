// zevdb dump TABLE [--tag NAME] [--deleted] [--json] [--where COND]
// [--columns EXPR,...] [--index FILE,...]
// One line per record in natural order, or in the order of the tag (--index
// attaches NTX files). With --json the first line lists the
// column names and every record is a JSON array [recno, deleted, fields...].
#include <functional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "DumpExpressions.h"
#include "IndexOptions.h"
#include "JsonText.h"
#include "ToolSupport.h"

namespace zev::tool {
namespace {

constexpr const char* kUsage =
    "dump TABELLE [--tag NAME] [--deleted] [--json] [--where BEDINGUNG] [--columns AUSDRUCK,...] [--index DATEI,...]";

// What a dump prints: which records (filter) and which values (columns).
// By default every record and every field. Selection conditions and column
// expressions (--where COND, --columns EXPR,...) are added here: they fill
// `filter` and `columns` from the options in buildSelection().
struct Column {
  std::string title;
  std::function<Result<std::string>(const xbase::WorkArea&)> json;
  std::function<Result<std::string>(const xbase::WorkArea&)> text;
};

struct Selection {
  std::function<Result<bool>(const xbase::WorkArea&)> filter;  // empty = every record
  std::vector<Column> columns;
};

Status buildSelection(const CommandLine& cl, const xbase::WorkArea& area, Selection& sel) {
  ExpressionSelection ex;
  ZEV_RETURN_IF_ERROR(buildExpressionSelection(cl, area, ex));
  sel.filter = std::move(ex.filter);
  for (auto& c : ex.columns) sel.columns.push_back({c.title, c.json, c.text});
  if (!sel.columns.empty()) return Status::ok();
  const auto& fields = area.fieldDefs();
  for (size_t i = 0; i < fields.size(); ++i) {
    int index = static_cast<int>(i);
    sel.columns.push_back({fields[i].name,
                           [index](const xbase::WorkArea& a) { return fieldAsJson(a, index); },
                           [index](const xbase::WorkArea& a) { return fieldAsText(a, index); }});
  }
  return Status::ok();
}

}  // namespace

int runDump(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"where", "columns", "tag", "index"}, {"deleted", "json"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau eine Tabelle angeben.", kUsage);
  const bool json = cl.flag("json");
  const bool withDeleted = cl.flag("deleted");

  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::OpenOptions options;
  options.readOnly = true;
  options.indexFiles = indexFilesOption(cl);
  auto area = openTable(ctx, env, cl.positional()[0], options);
  if (!area) return fail(ctx, area.status());
  xbase::WorkArea& a = **area;
  a.setHideDeleted(!withDeleted);
  if (auto tag = cl.option("tag")) {
    Status order = a.setOrder(*tag);
    if (!order) return fail(ctx, order);
  }

  Selection sel;
  Status s = buildSelection(cl, a, sel);
  if (!s.isOk()) return fail(ctx, s);

  std::string line;
  if (json) {
    line = "[\"_recno\",\"_deleted\"";
    for (const auto& c : sel.columns) line += "," + JsonText::string(c.title);
    line += "]\n";
  } else {
    line = "Satz\tGelöscht";
    for (const auto& c : sel.columns) line += "\t" + c.title;
    line += "\n";
  }
  ctx.out << line;

  for (s = a.goTop(); s.isOk() && !a.eof(); s = a.skip()) {
    if (sel.filter) {
      auto keep = sel.filter(a);
      if (!keep) return fail(ctx, keep.status());
      if (!*keep) continue;
    }
    line.clear();
    if (json) {
      line = "[" + std::to_string(a.recNo()) + "," + (a.isDeleted() ? "true" : "false");
    } else {
      line = std::to_string(a.recNo()) + "\t" + (a.isDeleted() ? "*" : "");
    }
    for (const auto& c : sel.columns) {
      auto v = json ? c.json(a) : c.text(a);
      if (!v) return fail(ctx, v.status());
      line += json ? "," : "\t";
      line += *v;
    }
    line += json ? "]\n" : "\n";
    ctx.out << line;
  }
  if (!s.isOk()) return fail(ctx, s);
  ctx.out.flush();
  return kExitOk;
}

}  // namespace zev::tool
