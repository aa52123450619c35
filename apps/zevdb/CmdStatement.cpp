// zevdb kontoauszug DATEI [--json] [--zeichensatz NAME]
// Lists what the program reads from a bank statement file (MT940, camt.052/
// 053/054, or a ZIP of them) without importing anything: a header line and
// one tab-separated line per entry, or with --json one JSON object per
// entry and line. Notes (entries that do not add up to the closing balance)
// and a summary go to the error stream. A file that cannot be read as a
// whole is refused with exit code 1 and the reason naming the file and the
// line or entry.
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "JsonText.h"
#include "ToolSupport.h"
#include "base/GermanFormat.h"
#include "payments/statements/StatementReader.h"

namespace zev::tool {
namespace {

using namespace zev::payments::statements;

constexpr const char* kUsage = "kontoauszug DATEI [--json] [--zeichensatz UTF-8|ISO-8859-1|CP850|CP1252]";

std::string germanDate(Date d) { return d.isEmpty() ? "" : d.toGerman(); }
std::string isoDate(Date d) {
  if (d.isEmpty()) return "";
  std::string s = d.toDtos();
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

// "Gutschrift", "Belastung", "Storno einer Gutschrift", "Rücklastschrift" …
std::string kindText(const StatementEntry& e) {
  if (e.returned) return e.direction == Direction::Debit ? "Rücklastschrift" : "Rückgabe (Gutschrift)";
  if (e.reversal) return e.direction == Direction::Debit ? "Storno einer Gutschrift" : "Storno einer Belastung";
  return e.direction == Direction::Credit ? "Gutschrift" : "Belastung";
}

std::string bankOf(const AccountId& a) { return a.bic.empty() ? a.bankCode : a.bic; }
std::string accountOf(const AccountId& a) { return a.iban.empty() ? a.accountNumber : a.iban; }

struct Column {
  const char* title;
  std::string (*value)(const Statement&, const StatementEntry&);
};

const std::vector<Column>& columns() {
  static const std::vector<Column> list = {
      {"Konto", [](const Statement& s, const StatementEntry&) { return s.account.text(); }},
      {"Auszug", [](const Statement& s, const StatementEntry&) { return s.statementNumber; }},
      {"Buchung", [](const Statement&, const StatementEntry& e) { return germanDate(e.bookingDate); }},
      {"Valuta", [](const Statement&, const StatementEntry& e) { return germanDate(e.valueDate); }},
      {"Betrag", [](const Statement&, const StatementEntry& e) { return formatDecimalComma(e.signedAmount().toDecimal()); }},
      {"Währung", [](const Statement&, const StatementEntry& e) { return e.currency; }},
      {"Art", [](const Statement&, const StatementEntry& e) { return kindText(e); }},
      {"GVC", [](const Statement&, const StatementEntry& e) { return e.transactionCode; }},
      {"Buchungstext", [](const Statement&, const StatementEntry& e) { return e.bookingText; }},
      {"Name", [](const Statement&, const StatementEntry& e) { return e.counterpartyName; }},
      {"IBAN/Konto", [](const Statement&, const StatementEntry& e) { return accountOf(e.counterpartyAccount); }},
      {"BIC/BLZ", [](const Statement&, const StatementEntry& e) { return bankOf(e.counterpartyAccount); }},
      {"Verwendungszweck", [](const Statement&, const StatementEntry& e) { return e.purpose; }},
      {"EREF", [](const Statement&, const StatementEntry& e) { return e.endToEndId; }},
      {"MREF", [](const Statement&, const StatementEntry& e) { return e.mandateReference; }},
      {"Gläubiger-ID", [](const Statement&, const StatementEntry& e) { return e.creditorId; }},
      {"Rückgabegrund", [](const Statement&, const StatementEntry& e) { return e.returnReason; }},
      {"Bankreferenz", [](const Statement&, const StatementEntry& e) { return e.bankReference; }},
  };
  return list;
}

std::string jsonLine(const StatementFile& file, const Statement& s, const StatementEntry& e) {
  std::string o = "{";
  auto add = [&](const char* key, const std::string& value) {
    if (o.size() > 1) o += ",";
    JsonText::appendString(o, key);
    o += ":";
    JsonText::appendString(o, value);
  };
  auto addRaw = [&](const char* key, const std::string& raw) {
    if (o.size() > 1) o += ",";
    JsonText::appendString(o, key);
    o += ":" + raw;
  };
  add("quelle", s.source);
  add("format", std::string(formatName(s.format)) + (s.version.empty() ? "" : " " + s.version));
  add("zeichensatz", file.encoding);
  add("konto", s.account.text());
  add("auszugId", s.statementId);
  add("auszug", s.statementNumber);
  addRaw("eintrag", std::to_string(e.entryNumber));
  addRaw("zeile", std::to_string(e.line));
  if (e.batchPart > 0) add("sammelposten", std::to_string(e.batchPart) + "/" + std::to_string(e.batchSize));
  add("buchungsdatum", isoDate(e.bookingDate));
  add("valuta", isoDate(e.valueDate));
  addRaw("betrag", e.signedAmount().toPlainString());
  add("waehrung", e.currency);
  add("sollHaben", e.direction == Direction::Credit ? "H" : "S");
  addRaw("storno", e.reversal ? "true" : "false");
  addRaw("gebucht", e.booked ? "true" : "false");
  add("art", kindText(e));
  add("gvc", e.transactionCode);
  add("buchungsschluessel", e.swiftCode);
  add("isoCode", e.isoTransactionCode);
  add("textschluesselErgaenzung", e.textKeyExtension);
  add("buchungstext", e.bookingText);
  add("primanota", e.primanota);
  add("name", e.counterpartyName);
  add("iban", e.counterpartyAccount.iban);
  add("bic", e.counterpartyAccount.bic);
  add("blz", e.counterpartyAccount.bankCode);
  add("kontonummer", e.counterpartyAccount.accountNumber);
  add("abweichenderName", e.ultimateName);
  std::string lines = "[";
  for (const auto& l : e.remittanceLines) {
    if (lines.size() > 1) lines += ",";
    JsonText::appendString(lines, l);
  }
  addRaw("zweckzeilen", lines + "]");
  add("verwendungszweck", e.purpose);
  add("eref", e.endToEndId);
  add("kref", e.customerReference);
  add("mref", e.mandateReference);
  add("glaeubigerId", e.creditorId);
  add("glaeubigerReferenz", e.creditorReference);
  add("bankreferenz", e.bankReference);
  add("zusatzinfo", e.supplementaryDetails);
  add("rueckgabegrund", e.returnReason);
  add("rueckgabetext", e.returnText);
  add("schluessel", e.key);
  return o + "}";
}

// Tabs and line breaks inside a value would break the columns.
std::string cell(const std::string& s) { return escapeControls(s); }

}  // namespace

int runStatement(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"zeichensatz"}, {"json"});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau eine Datei angeben.", kUsage);
  ParseOptions options;
  options.currentYear = ctx.platform.today().year();
  if (auto name = cl.option("zeichensatz")) {
    options.encoding = encodingFromName(*name);
    if (!options.encoding) return usageError(ctx, "Unbekannter Zeichensatz " + *name + ".", kUsage);
  }
  auto file = readStatementFile(ctx.platform, cl.positional()[0], options);
  if (!file) return fail(ctx, file.status());

  const bool json = cl.flag("json");
  std::string out;
  if (!json) {
    for (const auto& c : columns()) out += (out.empty() ? "" : "\t") + std::string(c.title);
    out += "\n";
  }
  for (const Statement& s : file->statements) {
    for (const StatementEntry& e : s.entries) {
      if (json) {
        out += jsonLine(*file, s, e) + "\n";
        continue;
      }
      std::string line;
      for (const auto& c : columns()) line += (line.empty() ? "" : "\t") + cell(c.value(s, e));
      out += line + "\n";
    }
  }
  ctx.out << out;
  ctx.out.flush();
  for (const Statement& s : file->statements)
    for (const auto& note : s.notes)
      ctx.err << "Hinweis (" << s.source << ", Kontoauszug " << s.statementNumber << "): " << note << "\n";
  ctx.err << file->name << ": " << file->statements.size()
          << (file->statements.size() == 1 ? " Kontoauszug, " : " Kontoauszüge, ") << file->entryCount()
          << (file->entryCount() == 1 ? " Buchung" : " Buchungen") << " gelesen (Zeichensatz " << file->encoding
          << "), nichts importiert.\n";
  return kExitOk;
}

}  // namespace zev::tool
