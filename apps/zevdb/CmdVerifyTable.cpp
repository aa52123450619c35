// zevdb verify TABLE [--index FILE,...]: the table and its memo file against
// their headers, every field of every record, and every order of the
// table's index files against the records (see OrderVerifier); for a table
// of a data set also the tags its index catalogue lists. One line per
// order, the findings below it. Exit code 0 when everything is sound, 1
// otherwise.
#include <iomanip>

#include "CatalogueTags.h"
#include "CommandLine.h"
#include "Commands.h"
#include "IndexOptions.h"
#include "ToolSupport.h"
#include "base/StringUtil.h"
#include "xbase/OrderVerifier.h"

namespace zev::tool {
namespace {

constexpr size_t kMaxRecordFindings = 10;

// Every field of every record (deleted ones too, memos included), in
// record order; a value that cannot be read is a finding.
Status readEveryField(xbase::WorkArea& a, std::vector<std::string>& findings) {
  size_t more = 0;
  Status s = a.goTop(xbase::DeletedMode::Show);
  for (; s.isOk() && !a.eof(); s = a.skip(1, xbase::DeletedMode::Show)) {
    for (int i = 0; i < static_cast<int>(a.fieldDefs().size()); ++i) {
      auto v = a.get(i);
      if (v) continue;
      if (findings.size() < kMaxRecordFindings) findings.push_back(v.status().message());
      else ++more;
    }
  }
  if (more) findings.push_back("… und " + std::to_string(more) + " weitere Felder, die sich nicht lesen lassen.");
  return s;
}

}  // namespace

int runVerifyTable(CommandContext& ctx, const CommandLine& cl) {
  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::OpenOptions options;
  options.readOnly = true;
  options.indexFiles = indexFilesOption(cl);
  auto opened = openTable(ctx, env, cl.positional()[0], options);
  if (!opened) return fail(ctx, opened.status());
  xbase::WorkArea& a = **opened;
  auto records = a.lastRec();
  if (!records) return fail(ctx, records.status());
  ctx.out << "Tabelle " << a.table().name() << ": " << *records << " Sätze\n";
  size_t n = 0;
  auto problem = [&](const std::string& text) {
    ctx.out << "FEHLER " << text << "\n";
    ++n;
  };

  // The lengths afresh (a workstation may have appended since the open).
  auto length = a.table().lengthProblem();
  if (!length) return fail(ctx, length.status());
  if (!length->empty()) problem(*length);
  std::vector<std::string> unreadable;
  Status read = readEveryField(a, unreadable);
  if (!read) return fail(ctx, read);
  for (const auto& u : unreadable) problem(u);
  if (!a.indexProblem().empty()) problem(a.indexProblem());

  auto check = xbase::OrderVerifier::verify(a, cl.flag("streng"));
  if (!check) return fail(ctx, check.status());
  for (const auto& p : check->fileProblems) problem(p);
  for (const auto& o : check->orders) {
    ctx.out << (o.ok() ? "ok     " : "FEHLER ") << std::left << std::setw(12) << o.file << " " << std::setw(10)
            << o.tag << " " << o.keys << " Schlüssel\n";
    for (const auto& p : o.problems) ctx.out << "       " << p << "\n";
    for (const auto& note : o.notes) ctx.out << "       Hinweis: " << note << "\n";
    n += o.problems.size();
  }

  // A table of a data set has the tags its catalogue lists.
  auto catalogue = catalogueTagsFor(ctx.platform, a.path());
  if (!catalogue) return fail(ctx, catalogue.status());
  if (*catalogue) {
    for (const auto& t : (*catalogue)->tags) {
      bool present = false;
      for (int i = 1; i <= static_cast<int>(a.orderCount()); ++i)
        present = present || equalsIgnoreCase(a.orderAt(i)->tagName(), t.tag);
      if (!present)
        problem("Der Index " + t.tag + " fehlt (der Index-Katalog " + (*catalogue)->catalogue.filename().string() +
                " nennt ihn). Bitte die Indizes neu aufbauen (zevdb reindex).");
    }
  }

  if (check->orders.empty() && n == 0) ctx.out << "Keine Indexdatei geöffnet.\n";
  else if (n == 0) ctx.out << check->orders.size() << " Sortierungen geprüft, keine Fehler.\n";
  else ctx.out << check->orders.size() << " Sortierungen geprüft, " << n << " Fehler.\n";
  return n == 0 ? kExitOk : kExitFailed;
}

}  // namespace zev::tool
