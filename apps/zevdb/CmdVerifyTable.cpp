// zevdb verify TABLE [--index FILE,...]: every order of the table's index
// files against its records (see OrderVerifier); one line per order, the
// findings below it. Exit code 0 when everything is sound, 1 otherwise.
#include <iomanip>

#include "CommandLine.h"
#include "Commands.h"
#include "IndexOptions.h"
#include "ToolSupport.h"
#include "xbase/OrderVerifier.h"

namespace zev::tool {

int runVerifyTable(CommandContext& ctx, const CommandLine& cl) {
  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::OpenOptions options;
  options.readOnly = true;
  options.indexFiles = indexFilesOption(cl);
  auto opened = env.open(cl.positional()[0], options);
  if (!opened) return fail(ctx, opened.status());
  xbase::WorkArea& a = **opened;
  auto records = a.lastRec();
  if (!records) return fail(ctx, records.status());
  auto check = xbase::OrderVerifier::verify(a);
  if (!check) return fail(ctx, check.status());

  ctx.out << "Tabelle " << a.table().name() << ": " << *records << " Sätze\n";
  for (const auto& p : check->fileProblems) ctx.out << "FEHLER " << p << "\n";
  for (const auto& o : check->orders) {
    ctx.out << (o.ok() ? "ok     " : "FEHLER ") << std::left << std::setw(12) << o.file << " " << std::setw(10)
            << o.tag << " " << o.keys << " Schlüssel\n";
    for (const auto& p : o.problems) ctx.out << "       " << p << "\n";
  }
  size_t n = check->problemCount();
  if (check->orders.empty() && check->fileProblems.empty()) ctx.out << "Keine Indexdatei geöffnet.\n";
  else if (n == 0) ctx.out << check->orders.size() << " Sortierungen geprüft, keine Fehler.\n";
  else ctx.out << check->orders.size() << " Sortierungen geprüft, " << n << " Fehler.\n";
  return n == 0 ? kExitOk : kExitFailed;
}

}  // namespace zev::tool
