// Broken statement files, made here from the sample files: each is refused
// as a whole (nothing half read is handed on) with a German message that
// names the file and the line or entry where it broke.
#include <gtest/gtest.h>

#include "StatementTestSupport.h"
#include "payments/statements/ZipMembers.h"

namespace zev::payments::statements::test {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The line number (1-based) of the first occurrence of `what`.
int lineOf(const std::string& text, const std::string& what) {
  auto at = text.find(what);
  int line = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

struct BrokenCase {
  const char* what;
  std::string bytes;
  std::string name;
  std::vector<std::string> messageParts;
};

void expectRefused(const std::vector<BrokenCase>& cases) {
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string message = failureOf(parseText(c.bytes, c.name));
    EXPECT_NE(message.find(c.name), std::string::npos) << message;
    for (const auto& part : c.messageParts) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST(MalformedStatements, BrokenMt940FilesAreRefusedWithFileAndLine) {
  const std::string good = fixtureBytes("mt940/betterplace_sepa_mt9401.sta");
  const std::string cut = good.substr(0, good.find(":62F:", good.size() / 2));
  const std::string firstEntry = ":61:0709040904CR300,NTRF";
  const std::string line61 = "Zeile " + std::to_string(lineOf(good, firstEntry));
  const std::string noOpening = replaced(good, ":60F:D070903EUR1234718,36\n", "");
  expectRefused({
      {"cut short before a closing balance", cut, "halb.sta", {"Zeile ", "fehlt der Schlusssaldo (:62F:)", "unvollständig"}},
      {"an unknown field", replaced(good, ":64:D070904EUR1237628,23", ":99:D070904EUR1237628,23"), "tag.sta",
       {"Zeile " + std::to_string(lineOf(good, ":64:D070904EUR1237628,23")), "unbekannte Feld :99:"}},
      {"a value date that is no date", replaced(good, firstEntry, ":61:0713400904CR300,NTRF"), "datum.sta",
       {line61, "\"071340\" ist kein gültiges Datum"}},
      {"an entry without debit/credit mark", replaced(good, firstEntry, ":61:0709040904XR300,NTRF"), "kennung.sta",
       {line61, "Soll/Haben-Kennung"}},
      {"an amount with three decimals", replaced(good, firstEntry, ":61:0709040904CR300,125NTRF"), "betrag.sta",
       {line61, "Betrag \"300,125\" ist ungültig"}},
      {"an amount written the German way", replaced(good, firstEntry, ":61:0709040904CR1.300,00NTRF"), "punkt.sta",
       {line61, "Buchungsschlüssel"}},
      {"an entry before the opening balance", noOpening, "saldo.sta",
       {"Zeile " + std::to_string(lineOf(noOpening, firstEntry)), "vor dem Anfangssaldo"}},
      {"a statement without account", replaced(good, ":25:50880050/0194774600888\n", ""), "konto.sta",
       {"Zeile 1", "fehlt das Konto (:25:)"}},
      {"text between two statements", replaced(good, "-\n:20:T089413956000001", "-\nHallo\n:20:T089413956000001"),
       "text.sta", {"\"Hallo\" gehört zu keinem Feld"}},
      {"a field before the first statement", ":25:37040044/0532013000\n" + good, "anfang.sta",
       {"Zeile 1", "vor dem Beginn eines Kontoauszugs"}},
      {"no statement at all", "Sehr geehrte Damen und Herren,\r\nanbei der Auszug.\r\n", "brief.sta",
       {"kein Kontoauszug"}},
      {"an empty file", "", "leer.sta", {"leer"}},
      {"a PDF renamed", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", "auszug.pdf.sta", {"kein Kontoauszug"}},
  });
}

TEST(MalformedStatements, BrokenCamtFilesAreRefusedWithFileAndEntry) {
  const std::string good = fixtureBytes("camt/viafintech_053_valid_example_v4.xml");
  const int secondEntryLine = 85;  // <Ntry> of the second booking
  expectRefused({
      {"cut short", good.substr(0, good.size() / 2), "halb.xml", {"kein gültiges XML", "Zeile "}},
      {"wrong XML", replaced(good, "</AddtlNtryInf>", "</AddtlNtryInfo>"), "falsch.xml",
       {"Zeile 83", "kein gültiges XML"}},
      {"not a statement but a direct-debit file", fixtureBytes("sepa/samples/php-sepa-xml_pain.008.001.08.xml"),
       "pain.xml", {"kein Kontoauszug im camt-Format", "<CstmrDrctDbtInitn>"}},
      {"an amount that is no amount", replaced(good, "<Amt Ccy=\"CHF\">328.75</Amt>", "<Amt Ccy=\"CHF\">328,75</Amt>"),
       "betrag.xml", {"Eintrag 2 (Zeile " + std::to_string(secondEntryLine + 1) + ")", "Betrag \"328,75\""}},
      {"an amount with three decimals", replaced(good, "<Amt Ccy=\"CHF\">328.75</Amt>", "<Amt Ccy=\"CHF\">328.755</Amt>"),
       "drei.xml", {"Eintrag 2", "höchstens zwei Nachkommastellen"}},
      {"a sign that is neither credit nor debit",
       replaced(good, "<Amt Ccy=\"CHF\">328.75</Amt>\n        <CdtDbtInd>DBIT</CdtDbtInd>",
                "<Amt Ccy=\"CHF\">328.75</Amt>\n        <CdtDbtInd>DEBIT</CdtDbtInd>"),
       "kennung.xml", {"Eintrag 2", "\"DEBIT\" ist weder CRDT noch DBIT"}},
      {"a booking date that is no date", replaced(good, "<Dt>2016-04-30</Dt>\n        </BookgDt>", "<Dt>30.04.2016</Dt>\n        </BookgDt>"),
       "datum.xml", {"Eintrag 1", "\"30.04.2016\" ist kein gültiges Datum"}},
      {"an entry without amount", replaced(good, "<Amt Ccy=\"CHF\">328.75</Amt>\n        <CdtDbtInd>", "<CdtDbtInd>"),
       "ohne.xml", {"Eintrag 2 (Zeile " + std::to_string(secondEntryLine) + ")", "fehlt der Betrag"}},
  });
}

TEST(MalformedStatements, ZipArchivesWithSomethingElseOrDamage) {
  const std::string camt = fixtureBytes("camt/genkgo_camt053.v8.xml");
  const std::string mt940 = fixtureBytes("mt940/jejik_knab.sta");
  const std::string good = makeZip({{"2026-01-02.xml", camt}, {"2026-01-03.sta", mt940}});
  expectRefused({
      {"a member that is no statement", makeZip({{"2026-01-02.xml", camt}, {"Hinweise.txt", "Bitte beachten Sie…"}}),
       "januar.zip", {"januar.zip: Hinweise.txt", "kein Kontoauszug"}},
      {"a member that is a direct-debit file",
       makeZip({{"lastschrift.xml", fixtureBytes("sepa/samples/sepa_king_pain.008.001.02.xml")}}), "januar.zip",
       {"januar.zip: lastschrift.xml", "kein Kontoauszug im camt-Format"}},
      {"a broken member", makeZip({{"2026-01-02.xml", camt}, {"2026-01-03.xml", camt.substr(0, 500)}}), "januar.zip",
       {"januar.zip: 2026-01-03.xml", "kein gültiges XML"}},
      {"a ZIP inside the ZIP", makeZip({{"innen.zip", good}}), "januar.zip", {"januar.zip: innen.zip"}},
      {"an empty ZIP (only the end record)", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "leer.zip",
       {"enthält keine Dateien"}},
      {"a damaged ZIP", good.substr(0, good.size() - 30), "kaputt.zip", {"ZIP-Datei kaputt.zip ist beschädigt"}},
  });
  // A member that unpacks to more than the limit (a ZIP bomb) is not unpacked to the end.
  const std::string bomb = makeZip({{"gross.sta", std::string(5000, ' ')}, {"klein.sta", mt940}});
  auto big = ZipMembers::read(bomb, "bombe.zip", 4096, 1u << 20);
  ASSERT_FALSE(big.isOk());
  EXPECT_EQ(big.status().message(), "Die Datei gross.sta in der ZIP-Datei bombe.zip ist zu groß.");
  auto together = ZipMembers::read(bomb, "bombe.zip", 1u << 20, 5000);
  ASSERT_FALSE(together.isOk());
  EXPECT_EQ(together.status().message(), "Die Dateien der ZIP-Datei bombe.zip sind zusammen zu groß.");
}

}  // namespace
}  // namespace zev::payments::statements::test
