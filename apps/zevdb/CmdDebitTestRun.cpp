// zevdb probelauf ORDNER --datei DATEI [--fach F] [--quartal N] [--jahr JJJJ]
//                [--faelligkeit TT.MM.JJJJ] [--format 08|02] [--aufteilen N]
//                [--mindestbetrag BETRAG] [--je-status] [--sachbearbeiter KZ]
//                [--datum TT.MM.JJJJ]
// The test run ("Probelauf") of the direct-debit run on a data set, as the
// clerk would start it in the window "Lastschriften": the slot's control
// rows are made anew and the SEPA file is written, so that an administrator
// can check the file the clerk will send. Nothing else changes: the running
// number stays, the bank records and the last run are untouched, and the
// rows of a test run cannot be booked.
#include <charconv>
#include <filesystem>
#include <optional>

#include "CommandLine.h"
#include "Commands.h"
#include "ConsoleUi.h"
#include "ToolSupport.h"
#include "base/ConfigStores.h"
#include "base/GermanFormat.h"
#include "base/IniFile.h"
#include "base/StringUtil.h"
#include "data/DataSession.h"
#include "payments/debit/DebitDataSet.h"
#include "payments/debit/DebitRun.h"
#include "payments/debit/SepaFileVersion.h"
#include "payments/sepa/DueDate.h"

namespace zev::tool {
namespace {

constexpr const char* kUsage =
    "probelauf ORDNER --datei DATEI [--fach F] [--quartal N] [--jahr JJJJ] [--faelligkeit TT.MM.JJJJ] "
    "[--format 08|02] [--aufteilen N] [--mindestbetrag BETRAG] [--je-status] [--sachbearbeiter KZ] "
    "[--datum TT.MM.JJJJ]";

bool parseInt(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int runDebitTestRun(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args,
                               {"datei", "fach", "quartal", "jahr", "faelligkeit", "format", "aufteilen",
                                "mindestbetrag", "sachbearbeiter", "datum"},
                               {"je-status"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau einen Ordner angeben.", kUsage);
  if (!cl.option("datei")) return usageError(ctx, "Bitte die Ausgabedatei mit --datei angeben.", kUsage);

  // --datum: the run as on that day (at 9 o'clock), for a run planned ahead.
  DateTime now = ctx.platform.now();
  if (auto d = cl.option("datum")) {
    auto date = parseGermanDate(*d, now.date.year());
    if (!date || date->isEmpty()) return usageError(ctx, "Das Datum \"" + *d + "\" ist ungültig.", kUsage);
    now = DateTime{*date, 9 * 3600, 0};
  }
  payments::debit::DebitRunRequest r;
  r.testRun = true;
  r.slot = toUpperAscii(cl.option("fach").value_or("A"));
  r.fileName = *cl.option("datei");
  r.settings.year = now.date.year();
  r.settings.quarter = (now.date.month() - 1) / 3 + 1;
  if (auto q = cl.option("quartal"); q && !parseInt(*q, r.settings.quarter))
    return usageError(ctx, "Die Quartalsnummer \"" + *q + "\" ist keine ganze Zahl.", kUsage);
  if (auto y = cl.option("jahr"); y && !parseInt(*y, r.settings.year))
    return usageError(ctx, "Das Jahr \"" + *y + "\" ist keine ganze Zahl.", kUsage);
  if (auto s = cl.option("aufteilen"); s && (!parseInt(*s, r.splitSize) || r.splitSize < 0))
    return usageError(ctx, "Die Zahl der Datensätze je Datei \"" + *s + "\" ist ungültig.", kUsage);
  if (auto m = cl.option("mindestbetrag")) {
    auto amount = parseAmount(*m);
    if (!amount) return usageError(ctx, amount.status().message(), kUsage);
    r.settings.minimum = *amount;
  }
  std::optional<payments::sepa::PainVersion> version;
  if (auto format = cl.option("format")) {
    version = payments::debit::SepaFileVersion::parse(*format);
    if (!version) return usageError(ctx, "Das Format \"" + *format + "\" gibt es nicht (08 oder 02).", kUsage);
  }
  if (cl.flag("je-status")) r.layout = payments::sepa::FileLayout::OneFilePerGroup;
  r.clerk = cl.option("sachbearbeiter").value_or("PL");
  r.today = now.date;
  r.createdUtc = cl.option("datum") ? DateTime{now.date, 8 * 3600, 0} : ctx.platform.utcNow();

  ConsoleUi ui(ctx.err);
  data::DataSession session(ctx.platform, ui);
  prepareEnvironment(session.env());
  auto set = payments::debit::DebitDataSet::open(session.env(), cl.positional()[0]);
  if (!set) return fail(ctx, set.status());
  auto settings = set->settings();
  if (!settings) return fail(ctx, settings.status());
  r.settings.variant = settings->variant;
  r.settings.accountingYear = settings->accountingYear > 0 ? settings->accountingYear : now.date.year();
  r.settings.spreadRateOverFees = settings->spreadRateOverFees;
  r.association = settings->variant.number();
  if (version) {
    r.version = *version;
  } else {
    // Without --format the version of the SEPA master data, as in the program.
    IniFile dataIni(ctx.platform, std::filesystem::path(cl.positional()[0]) / ConfigStores::kIniName);
    r.version = payments::debit::SepaFileVersion::of(dataIni, payments::debit::sepaMasterKey(r));
  }
  Date requested;
  if (auto d = cl.option("faelligkeit")) {
    auto date = parseGermanDate(*d, now.date.year());
    if (!date || date->isEmpty()) return usageError(ctx, "Das Datum \"" + *d + "\" ist ungültig.", kUsage);
    requested = *date;
  }
  r.dueDate = payments::sepa::dueDate(requested, now, settings->region);
  if (!requested.isEmpty() && r.dueDate != requested)
    ctx.err << "Fälligkeit " << requested.toGerman() << " ist kein Bankarbeitstag nach der Vorlaufzeit; verwendet wird "
            << r.dueDate.toGerman() << ".\n";

  auto tables = set->tables();
  common::BulkRun bulk({.progressEvery = 1000, .onLocked = common::LockedRule::Stop, .keyField = "MITGNR"});
  auto result = payments::debit::createDebitRun(ctx.platform, tables, r, bulk);
  if (!result) return fail(ctx, result.status());
  ctx.out << result->message << "\n";
  for (const auto& p : result->problems) ctx.err << p << "\n";
  for (const auto& m : result->lapsedMandates) ctx.err << "Mandat erloschen: Mitgl.Nr. " << m << "\n";
  if (!result->filesWritten) return kExitFailed;
  ctx.out << "Summe: " << formatDecimalComma(result->total.toDecimal()) << " EUR, Fälligkeit "
          << r.dueDate.toGerman() << "\n";
  for (const auto& f : result->files.files) ctx.out << "Datei: " << f.string() << "\n";
  for (const auto& f : result->files.olderFiles) ctx.err << "Ältere Datei, nicht senden: " << f.string() << "\n";
  return kExitOk;
}

}  // namespace zev::tool
