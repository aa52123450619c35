// zevdb append TABLE FELD=WERT ...
// Appends one record. Values are written as a clerk types them: numbers with
// a decimal point or comma, dates "dd.mm.yyyy" (or "yyyymmdd"), logicals
// J/N (or T/F, ja/nein). All values are checked before the record is added.
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "ToolSupport.h"
#include "base/CodePageFit.h"
#include "base/StringUtil.h"
#include "xbase/FieldCodec.h"

namespace zev::tool {
namespace {

constexpr const char* kUsage = "append TABELLE FELD=WERT ...";

Result<xbase::FieldValue> parseValue(const xbase::FieldDef& f, const std::string& text, int currentYear) {
  auto refused = [&](const std::string& why) {
    return Status::invalid("Feld " + f.name + ": \"" + text + "\" " + why);
  };
  switch (f.type) {
    case 'C':
    case 'M': return xbase::FieldValue(text);
    case 'N':
    case 'F': {
      std::string t = text;
      for (char& c : t)
        if (c == ',') c = '.';
      auto d = Decimal::parse(t);
      if (!d) return refused("ist keine Zahl.");
      return xbase::FieldValue(*d);
    }
    case 'D': {
      std::string_view t = trim(text);
      if (t.size() == 8 && t.find('.') == std::string_view::npos) {
        Date d = Date::fromDtos(t);
        if (d.isEmpty()) return refused("ist kein gültiges Datum.");
        return xbase::FieldValue(d);
      }
      auto d = Date::parseGerman(t, currentYear);
      if (!d) return refused("ist kein gültiges Datum (TT.MM.JJJJ).");
      return xbase::FieldValue(*d);
    }
    case 'L': {
      std::string t = toUpperAscii(trim(text));
      if (t == "J" || t == "JA" || t == "T" || t == "WAHR" || t == "TRUE" || t == "Y") return xbase::FieldValue(true);
      if (t == "N" || t == "NEIN" || t == "F" || t == "FALSCH" || t == "FALSE" || t.empty())
        return xbase::FieldValue(false);
      return refused("ist kein logischer Wert (J/N).");
    }
    default: return refused("kann in ein Feld vom Typ " + std::string(1, f.type) + " nicht geschrieben werden.");
  }
}

}  // namespace

int runAppend(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {}, {});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() < 2) return usageError(ctx, "Bitte eine Tabelle und mindestens ein FELD=WERT angeben.", kUsage);

  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  auto opened = openTable(ctx, env, cl.positional()[0]);
  if (!opened) return fail(ctx, opened.status());
  xbase::WorkArea& a = **opened;

  // Check every value (including whether numbers fit) before appending.
  std::vector<std::pair<int, xbase::FieldValue>> values;
  std::vector<uint8_t> scratch(a.recordLength());
  const int year = ctx.platform.today().year();
  for (size_t i = 1; i < cl.positional().size(); ++i) {
    const std::string& item = cl.positional()[i];
    size_t eq = item.find('=');
    if (eq == std::string::npos) return usageError(ctx, "\"" + item + "\" hat nicht die Form FELD=WERT.", kUsage);
    int index = a.fieldIndex(item.substr(0, eq));
    if (index < 0) {
      return fail(ctx, Status::notFound("Das Feld " + item.substr(0, eq) + " gibt es in der Tabelle " +
                                        a.table().name() + " nicht."));
    }
    const xbase::FieldDef& f = a.fieldDefs()[static_cast<size_t>(index)];
    auto v = parseValue(f, item.substr(eq + 1), year);
    if (!v) return fail(ctx, v.status());
    if (v->isNumber()) {
      Status fits = xbase::FieldCodec::encodeNumber(v->number(), f, scratch.data());
      if (!fits.isOk()) return fail(ctx, fits);
    }
    if (v->isText()) {
      // Letters the table's code page lacks: their closest Latin letters,
      // named; a character without one is refused.
      CodePageFit fit = fitToCodePage(v->text(), CodePage::Cp850);
      if (!fit.refused.empty())
        return fail(ctx, Status::invalid("Das Zeichen >" + fit.refused.front() + "< in " + f.name +
                                         " kann nicht gespeichert werden."));
      if (!fit.replaced.empty()) {
        ctx.out << f.name << ": ersetzt";
        for (const auto& r : fit.replaced) ctx.out << " " << r;
        ctx.out << "\n";
        v = xbase::FieldValue(fit.text);
      }
    }
    values.emplace_back(index, std::move(v).value());
  }

  Status s = a.appendBlank();
  for (size_t i = 0; s.isOk() && i < values.size(); ++i) s = a.put(values[i].first, values[i].second);
  if (s.isOk()) s = a.commit();
  if (!s.isOk()) return fail(ctx, s);
  ctx.out << "Satz " << a.recNo() << " an " << a.table().name() << " angehängt.\n";
  return kExitOk;
}

}  // namespace zev::tool
