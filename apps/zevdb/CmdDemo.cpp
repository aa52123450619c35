// zevdb demo DIR [--mitglieder N] [--seed N] [--datum TT.MM.JJJJ] [--verein NN] [--name TEXT]
//                [--benutzer NAME] [--passwort TEXT] [--ohne-anmeldung] [--template DIR]
// A new data set filled with an invented association and its members, for
// trying the program out, for screenshots and for benchmarks.
#include <charconv>

#include "CommandLine.h"
#include "Commands.h"
#include "ConsoleUi.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"
#include "DataSetTemplate.h"
#include "demo/DemoDataSet.h"
#include "ToolSupport.h"

namespace zev::tool {
namespace {
constexpr const char* kUsage =
    "demo ORDNER [--mitglieder N] [--seed N] [--datum TT.MM.JJJJ] [--verein NN] [--name TEXT] "
    "[--benutzer NAME] [--passwort TEXT] [--ohne-anmeldung] [--template ORDNER]";

template <typename T>
bool parseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

int runDemo(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"mitglieder", "seed", "datum", "verein", "name", "benutzer", "passwort",
                                          "template"},
                               {"ohne-anmeldung"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau einen Ordner angeben.", kUsage);

  demo::DemoOptions o;
  if (auto n = cl.option("mitglieder"); n && !parseNumber(*n, o.members))
    return usageError(ctx, "Die Zahl der Mitglieder \"" + *n + "\" ist keine ganze Zahl.", kUsage);
  if (auto s = cl.option("seed"); s && !parseNumber(*s, o.seed))
    return usageError(ctx, "Der Startwert \"" + *s + "\" ist keine ganze Zahl.", kUsage);
  if (auto d = cl.option("datum")) {
    auto date = Date::parseGerman(*d, ctx.platform.today().year());
    if (!date || date->isEmpty()) return usageError(ctx, "Das Datum \"" + *d + "\" ist ungültig.", kUsage);
    o.today = *date;
  }
  if (auto v = cl.option("verein")) o.verein = *v;
  if (auto n = cl.option("name")) o.name = *n;
  if (auto u = cl.option("benutzer")) o.user = *u;
  if (auto p = cl.option("passwort")) o.password = *p;
  o.login = !cl.flag("ohne-anmeldung");

  std::filesystem::path templateDir = templateFolder(ctx.platform, cl.option("template"), ctx.programFile);
  auto schema = data::DataSetSchema::load(ctx.platform, templateDir);
  if (!schema) return fail(ctx, schema.status());

  ConsoleUi ui(ctx.err);
  data::DataSession session(ctx.platform, ui);
  prepareEnvironment(session.env());
  const std::string& dir = cl.positional()[0];
  auto made = demo::DemoDataSet::create(session, *schema, templateDir, dir, o);
  if (!made) return fail(ctx, made.status());
  ctx.out << "Demo-Datenbestand in " << dir << " angelegt: " << made->members << " Mitglieder (" << made->active
          << " aktiv), " << made->secondPersons << " zweite Personen, " << made->accounts << " Bankverbindungen, "
          << made->bookings << " Buchungen, " << made->notes << " Hinweise.\n";
  if (o.login)
    ctx.out << "Anmeldung: Benutzer " << o.user << ", Passwort \"" << o.password << "\".\n";
  else
    ctx.out << "Benutzer " << o.user << ", ohne Anmeldung beim Start.\n";
  return ui.messages() == 0 ? kExitOk : kExitFailed;
}

}  // namespace zev::tool
