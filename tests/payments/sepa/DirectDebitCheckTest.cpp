// The check before writing, on documents as a caller might build them by
// hand (texts not yet converted), and the shapes of the ids the bank
// checks. A document the check passes validates against both schemas.
#include <gtest/gtest.h>

#include "PainFile.h"
#include "payments/SepaText.h"
#include "payments/sepa/DebitFileWriter.h"
#include "payments/sepa/DirectDebitCheck.h"
#include "payments/sepa/RemittanceText.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

namespace zev::payments::sepa {
namespace {

DirectDebitDocument validDocument() {
  DirectDebitDocument doc;
  doc.messageId = "DE98ZZZ09999999999.ab-A-0001-01";
  doc.createdUtc = DateTime{Date::fromYmd(2026, 3, 2), 3600, 0};
  doc.creditor = {"Mieterverein Musterstadt e.V.", "DE89370400440532013000", "COBADEFFXXX", "DE98ZZZ09999999999"};
  doc.collectionDate = Date::fromYmd(2026, 3, 5);
  PaymentBlock block;
  block.paymentInfoId = doc.messageId + "-1";
  DirectDebit d;
  d.memberNumber = "4711";
  d.endToEndId = "DE98ZZZ09999999999-MNR.4711";
  d.amount = Money::fromCents(6000);
  d.mandateId = "4711/001";
  d.signatureDate = Date::fromYmd(2021, 1, 15);
  d.debtorName = "Joerg Weiss";
  d.debtorIban = "DE02120300000000202051";
  d.debtorBic = "BYLADEM1001";
  d.remittance = "4711: Beitrag bis 30.06.2026";
  block.debits.push_back(d);
  doc.blocks.push_back(block);
  return doc;
}

DirectDebit& debit(DirectDebitDocument& doc) { return doc.blocks[0].debits[0]; }

TEST(DirectDebitCheck, AValidDocumentPassesAndValidatesInBothVersions) {
  for (PainVersion version : {PainVersion::Pain008_001_08, PainVersion::Pain008_001_02}) {
    auto doc = validDocument();
    doc.version = version;
    EXPECT_EQ(problemText(checkDocument(doc, {.duesWriterChecks = true})), "");
    ::zev::test::TempDir dir;
    ZEV_ASSERT_OK(writeDirectDebitFile(Platform::system(), dir / "ls.xml", doc));
    test::PainFile f(dir / "ls.xml");
    EXPECT_EQ(f.problems(), "");
    EXPECT_EQ(f.version(), painName(version));
    EXPECT_FALSE(std::filesystem::exists(dir / "ls.xml.tmp"));
  }
}

TEST(DirectDebitCheck, EveryBrokenLimitIsToldInGermanWithTheMember) {
  struct Case {
    const char* what;
    void (*change)(DirectDebitDocument&);
    const char* message;
  } cases[] = {
      {"umlaut not replaced", [](DirectDebitDocument& d) { debit(d).debtorName = "Jörg Weiß"; },
       "Mitgl.Nr. 4711: Unerlaubtes Zeichen >ö< im Namen des Kontoinhabers."},
      {"name of 71 characters", [](DirectDebitDocument& d) { debit(d).debtorName = std::string(71, 'a'); },
       "Mitgl.Nr. 4711: Name des Kontoinhabers ist länger als 70 Zeichen."},
      {"remittance of 141 characters", [](DirectDebitDocument& d) { debit(d).remittance = std::string(141, 'x'); },
       "Mitgl.Nr. 4711: Verwendungszweck ist länger als 140 Zeichen."},
      {"remittance with a sign outside the set", [](DirectDebitDocument& d) { debit(d).remittance = "50% Rabatt"; },
       "Mitgl.Nr. 4711: Unerlaubtes Zeichen >%< im Verwendungszweck."},
      {"end-to-end id of 36 characters", [](DirectDebitDocument& d) { debit(d).endToEndId = std::string(36, 'E'); },
       "Mitgl.Nr. 4711: Ende-zu-Ende-Referenz >EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE< ist länger als 35 Zeichen."},
      {"no mandate id", [](DirectDebitDocument& d) { debit(d).mandateId = ""; }, "Mitgl.Nr. 4711: Mandatsreferenz fehlt."},
      {"mandate signed after the due date",
       [](DirectDebitDocument& d) { debit(d).signatureDate = Date::fromYmd(2026, 3, 6); },
       "Mitgl.Nr. 4711: Datum der Mandatsunterschrift 06.03.2026 liegt nach der Fälligkeit."},
      {"amendment without what changed",
       [](DirectDebitDocument& d) { debit(d).amendment.indicator = MandateAmendment::Indicator::True; },
       "Mitgl.Nr. 4711: Mandatsänderung ohne Angabe, was sich geändert hat."},
      {"IBAN with blanks", [](DirectDebitDocument& d) { debit(d).debtorIban = "DE02 1203 0000 0000 2020 51"; },
       "Mitgl.Nr. 4711: IBAN des Kontoinhabers >DE02 1203 0000 0000 2020 51< enthält Leerzeichen."},
      {"address mixing street and lines",
       [](DirectDebitDocument& d) {
         debit(d).debtorIban = "CH9300762011623852957";
         debit(d).debtorAddress = PostalAddress{"Bahnhofstrasse", "1", "8001", "Zuerich", "CH", {"Postfach"}};
       },
       "Mitgl.Nr. 4711: Die Anschrift mischt Straße und Adresszeilen."},
      {"country written out",
       [](DirectDebitDocument& d) {
         debit(d).debtorIban = "CH9300762011623852957";
         debit(d).debtorAddress = PostalAddress{"", "", "", "Zuerich", "Schweiz", {}};
       },
       "Mitgl.Nr. 4711: Land der Anschrift >Schweiz< ist kein Ländercode aus zwei Buchstaben."},
      {"message id of 36 characters", [](DirectDebitDocument& d) { d.messageId = std::string(36, 'M'); },
       "Nachrichten-ID >MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM< ist länger als 35 Zeichen."},
      {"creditor identifier with wrong check digits",
       [](DirectDebitDocument& d) { d.creditor.creditorId = "DE97ZZZ09999999999"; },
       "Gläubiger-ID >DE97ZZZ09999999999< (Stammdaten SEPA) hat falsche Prüfziffern."},
      {"creditor without a name", [](DirectDebitDocument& d) { d.creditor.name = ""; },
       "Name des Zahlungsempfängers (Stammdaten SEPA) fehlt."},
      {"creditor BIC of seven characters", [](DirectDebitDocument& d) { d.creditor.bic = "COBADEF"; },
       "Fehlerhafte BIC des Zahlungsempfängers (Stammdaten SEPA) >COBADEF<."},
      {"no due date", [](DirectDebitDocument& d) { d.collectionDate = Date(); }, "Fälligkeitsdatum fehlt."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = validDocument();
    c.change(doc);
    auto problems = checkDocument(doc);
    ASSERT_EQ(problems.size(), 1u) << problemText(problems);
    EXPECT_EQ(problems[0].message, c.message);
    bool aboutMember = std::string(c.message).rfind("Mitgl.Nr. ", 0) == 0;
    EXPECT_EQ(problems[0].memberNumber, aboutMember ? "4711" : "");
  }
}

TEST(DirectDebitCheck, TheProblemListIsShortenedForTheMessageBox) {
  std::vector<SepaProblem> many(25, {"1", "Mitgl.Nr. 1: BIC-Nr. fehlt!"});
  std::string text = problemText(many, 3);
  EXPECT_EQ(text, "Mitgl.Nr. 1: BIC-Nr. fehlt!\nMitgl.Nr. 1: BIC-Nr. fehlt!\nMitgl.Nr. 1: BIC-Nr. fehlt!\n… und 22 weitere");
}

TEST(SepaIds, CreditorIdentifiersAreCheckedWithoutTheirBusinessCode) {
  struct Case {
    const char* id;
    bool valid;
  } cases[] = {
      {"DE98ZZZ09999999999", true},   {"DE98ABC09999999999", true},  // the business code does not count
      {"DE13ZZZ00000012345", true},   {"AT61ZZZ01234567890", true},  {"IT66ZZZA1B2C3D4E5F6G7H8I9J0K", true},
      {"DE97ZZZ09999999999", false},  {"de98zzz09999999999", false}, {"DE98ZZZ0999999999 ", false},
      {"DE98ZZZ", false},             {"", false},                   {"DE98ZZZ09999999999999999999999999999", false},
  };
  for (const auto& c : cases) EXPECT_EQ(checkCreditorId(c.id).isOk(), c.valid) << c.id;
}

TEST(SepaIds, BicsHaveTheShapeTheSchemasAllow) {
  struct Case {
    const char* bic;
    bool valid;
  } cases[] = {
      {"COBADEFFXXX", true}, {"COBADEFF", true},     {"BYLADEM1001", true},  {"NWBKGB2L", true},
      {"UBSWCHZH80A", true}, {"COBADEF", false},     {"COBADEFFXX", false},  {"cobadeffxxx", false},
      {"COBAD1FFXXX", false}, {"COBADE0F", false},   {"COBADEFO", false},    {"COBADEFF XX", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidBic(c.bic), c.valid) << c.bic;
}

TEST(SepaText, EveryTextBecomesOneInTheSepaCharacterSet) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Müller & Söhne", "Mueller u Soehne"},
      {"STRAßE", "STRASSE"},
      {"François Çelik", "Francois Celik"},
      {"Łukasz Wałęsa", "Lukasz Walesa"},
      {"Ærø Œuvre", "AEro OEuvre"},
      {"Dvořák Šťastný", "Dvorak Stastny"},
      {"Rate 5€", "Rate 5EUR"},
      {"„Zitat“ – «Text»", "'Zitat' - 'Text'"},
      {"a_b;c[d]{e}<f>!", "a-b,c(d)(e)(f)."},
      {"x@y#z*%$", "x y z   "},
      {"Tab\there", "Tab here"},
      {"e\xCC\x81t\xC3\xA9", "ete"},  // "e" with a combining accent, then "é"
      {"日本", "  "},
      {"Mustermann, Ute (Dr.) 1/2 + 3-4 ? : '", "Mustermann, Ute (Dr.) 1/2 + 3-4 ? : "},
  };
  for (const auto& c : cases) {
    std::string out = toSepaText(c.in);
    EXPECT_EQ(out, c.out) << c.in;
    EXPECT_TRUE(isSepaText(out)) << c.in;
  }
}

TEST(RemittanceText, LongTextsAreCutAtASeparatorWithin140Characters) {
  std::string word30 = "abcdefghijklmnopqrstuvwxyzabcd";  // 30 characters
  std::string exactly140 = std::string(139, 'x') + "y";
  std::string noBlank = std::string(200, 'z');
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"short text", "4711: Beitrag bis 31.03.2026", "4711: Beitrag bis 31.03.2026"},
      {"exactly 140", exactly140, exactly140},
      {"a blank right after the limit", exactly140 + " Rest", exactly140},
      {"cut before the word crossing the limit",
       word30 + " " + word30 + " " + word30 + " " + word30 + ", " + word30,
       word30 + " " + word30 + " " + word30 + " " + word30},
      {"no separator near the limit: cut hard", noBlank, std::string(140, 'z')},
      {"separator too far back: cut hard", "kurz " + std::string(200, 'q'), "kurz " + std::string(135, 'q')},
      {"umlauts count after their replacement", std::string(138, 'a') + "ä", std::string(138, 'a') + "ae"},
  };
  for (const auto& c : cases) {
    std::string out = fitRemittanceText(c.in);
    EXPECT_EQ(out, c.out) << c.what;
    EXPECT_LE(out.size(), 140u) << c.what;
  }
  EXPECT_EQ(joinRemittanceLines({"4711: Beitrag bis 31.03.2026", "", "Su. Gebuehren 5,00 EUR", "  ", "Danke"}),
            "4711: Beitrag bis 31.03.2026, Su. Gebuehren 5,00 EUR, Danke");
}

}  // namespace
}  // namespace zev::payments::sepa
