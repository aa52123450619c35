// MT940 as German banks write it today, in small statements made here:
// the sign of every entry, dates around the turn of the year, ":25:" with
// an IBAN, long statement numbers, the SEPA remittance keywords over
// ?20–?29 and ?60–?63, returned direct debits, character sets and line
// ends, and the identity that tells a statement imported twice.
#include <gtest/gtest.h>

#include "StatementTestSupport.h"
#include "base/CodePage.h"

namespace zev::payments::statements::test {
namespace {

// A statement around the given ":61:"/":86:" lines; balances are only
// checked against the entries, so the closing balance may be left to the
// test.
std::string statement(const std::string& entries, const std::string& account = "37040044/0532013000",
                      const std::string& closing = "C260131EUR1000,00", const std::string& number = "00001/001",
                      const std::string& id = "STARTUMS") {
  return ":20:" + id + "\r\n:25:" + account + "\r\n:28C:" + number + "\r\n:60F:C251231EUR1000,00\r\n" + entries +
         ":62F:" + closing + "\r\n-\r\n";
}

const StatementEntry& onlyEntry(const Result<StatementFile>& file) {
  static const StatementEntry none;
  EXPECT_TRUE(file.isOk()) << file.status().message();
  if (!file.isOk() || file->statements.empty() || file->statements[0].entries.empty()) return none;
  return file->statements[0].entries[0];
}

struct EntryCase {
  const char* line61;
  const char* booking;
  const char* value;
  int64_t signedCents;
  bool reversal;
  const char* swiftCode;
  const char* customerReference;
  const char* bankReference;
};

// Dates, the debit/credit mark (never ignored), amounts in exact cents.
const EntryCase kEntries[] = {
    // Booked on 31 December, value date 2 January: the booking date belongs to the year before.
    {"2601021231D50,00NTRFNONREF//B1", "31.12.2025", "02.01.2026", -5000, false, "NTRF", "", "B1"},
    // Booked on 2 January with value date 31 December: the booking date belongs to the new year.
    {"2512310102C60,NMSCNONREF", "02.01.2026", "31.12.2025", 6000, false, "NMSC", "", ""},
    {"260115C12,5NTRFNONREF", "15.01.2026", "15.01.2026", 1250, false, "NTRF", "", ""},  // no booking date
    {"2601150116RD7,NRTINONREF", "16.01.2026", "15.01.2026", 700, true, "NRTI", "", ""},  // reversal of a debit
    {"2601150115RC7,01NRTINONREF", "15.01.2026", "15.01.2026", -701, true, "NRTI", "", ""},  // reversal of a credit
    {"2601150115CR1234,56NTRFKREF+//0815", "15.01.2026", "15.01.2026", 123456, false, "NTRF", "KREF+", "0815"},
    {"2601150115DR0,01NMSCNONREF", "15.01.2026", "15.01.2026", -1, false, "NMSC", "", ""},  // funds code R
    {"2402290229C1,NTRFNONREF", "29.02.2024", "29.02.2024", 100, false, "NTRF", "", ""},     // leap day
    {"2601150115C999999999999,99N166Beitrag 2026//9", "15.01.2026", "15.01.2026", 99999999999999, false, "N166",
     "Beitrag 2026", "9"},
};

TEST(Mt940Reading, EntriesKeepTheirSignDatesAndExactAmount) {
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.line61);
    auto file = parseText(statement(std::string(":61:") + c.line61 + "\r\n"));
    const StatementEntry& e = onlyEntry(file);
    EXPECT_EQ(german(e.bookingDate), c.booking);
    EXPECT_EQ(german(e.valueDate), c.value);
    EXPECT_EQ(e.signedAmount(), Money::fromCents(c.signedCents));
    EXPECT_EQ(e.direction, c.signedCents > 0 ? Direction::Credit : Direction::Debit);
    EXPECT_EQ(e.reversal, c.reversal);
    EXPECT_EQ(e.swiftCode, c.swiftCode);
    EXPECT_EQ(e.customerReference, c.customerReference);
    EXPECT_EQ(e.bankReference, c.bankReference);
    EXPECT_EQ(e.amount.cents() > 0, true);
  }
}

struct AccountCase {
  const char* field25;
  const char* iban;
  const char* bic;
  const char* bankCode;
  const char* accountNumber;
};

// ":25:" as banks write it; a German IBAN also gives bank code and account.
const AccountCase kAccounts[] = {
    {"37040044/0532013000", "", "", "37040044", "0532013000"},
    {"DE89370400440532013000", "DE89370400440532013000", "", "37040044", "532013000"},
    {"DE89 3704 0044 0532 0130 00", "DE89370400440532013000", "", "37040044", "532013000"},
    {"DE89370400440532013000EUR", "DE89370400440532013000", "", "37040044", "532013000"},
    {"COBADEFFXXX/DE89370400440532013000", "DE89370400440532013000", "COBADEFFXXX", "37040044", "532013000"},
    {"BPHKPLPK/320000546101", "", "BPHKPLPK", "", "320000546101"},
    {"1291.99.348EUR", "", "", "", "1291.99.348"},
};

TEST(Mt940Reading, TheAccountLineWithBankCodeIbanOrBic) {
  for (const AccountCase& c : kAccounts) {
    SCOPED_TRACE(c.field25);
    auto file = parseText(statement("", c.field25, "C260131EUR1000,00"));
    ZEV_ASSERT_OK(file);
    const AccountId& a = file->statements[0].account;
    EXPECT_EQ(a.iban, c.iban);
    EXPECT_EQ(a.bic, c.bic);
    EXPECT_EQ(a.bankCode, c.bankCode);
    EXPECT_EQ(a.accountNumber, c.accountNumber);
  }
  auto file = parseText(statement("", "DE89370400440532013000"));
  ZEV_ASSERT_OK(file);
  EXPECT_TRUE(file->statements[0].account.hasAccountNumber("0532013000"));
  EXPECT_TRUE(file->statements[0].account.hasAccountNumber("532013000"));
  EXPECT_FALSE(file->statements[0].account.hasAccountNumber("5320130"));
}

TEST(Mt940Reading, StatementNumbersOfAnyLength) {
  for (const char* number : {"1234567/00001", "00004/00001", "123456789012", "5/1", "0"}) {
    auto file = parseText(statement("", "37040044/0532013000", "C260131EUR1000,00", number));
    ZEV_ASSERT_OK(file);
    EXPECT_EQ(file->statements[0].statementNumber, number);
  }
}

struct DetailsCase {
  const char* name;
  std::string line61;
  std::string field86;  // the lines after ":86:", CR LF between them
  const char* transactionCode;
  const char* bookingText;
  const char* counterparty;
  const char* iban;
  const char* purpose;
  const char* endToEnd;
  const char* mandate;
  const char* creditorId;
  const char* returnReason;
  bool returnedDebit;
};

// The ":86:" field of German banks: subfields, SEPA keywords, returns.
const DetailsCase kDetails[] = {
    {"a transfer to the association, SVWZ+ over ?21–?29 and on in ?60, wrapped at 65 characters",
     "2601150115CR60,00NTRFNONREF",
     "166?00GUTSCHRIFT?109310?20EREF+NOTPROVIDED?21SVWZ+Mitgliedsbeitra\r\n"
     "g 2026 ?22fuer Mitglied 0004711 Erika?23 Mueller und Hans-Juergen\r\n"
     " M?24ueller, Rosenstrasse 12a, 5?250667 Koeln, Wohnung links i?26\r\n"
     "m dritten Obergeschoss, Vor?27derhaus, wie besprochen mit?28 Frau\r\n"
     " Klein aus der Geschae?29ftsstelle am Telefon, Rueck?60fragen bit\r\n"
     "te an die Kasse?30COLSDE33XXX?31DE02370501980001234567?32Mueller,\r\n"
     " Erika?33und Hans-Juergen",
     "166", "GUTSCHRIFT", "Mueller, Erika und Hans-Juergen", "DE02370501980001234567",
     "Mitgliedsbeitrag 2026 fuer Mitglied 0004711 Erika Mueller und Hans-Juergen Mueller, Rosenstrasse 12a, 50667 "
     "Koeln, Wohnung links im dritten Obergeschoss, Vorderhaus, wie besprochen mit Frau Klein aus der "
     "Geschaeftsstelle am Telefon, Rueckfragen bitte an die Kasse",
     "", "", "", "", false},
    {"a returned direct debit with its return reason (code 109, ?34)",
     "2601150115DR10,50NDDTNONREF",
     "109?00SEPA-DD SOLL RUECKBEL. CORE?1097186?20EREF+E2E-2026-0042?21\r\n"
     "MREF+M-0042?22CRED+DE98ZZZ09999999999?23SVWZ+ORG BT000000098,50 P\r\n"
     "LU?24S ENTG. 10,50 RUECKGABE?30COLSDE33XXX?31DE023705019800012345\r\n"
     "67?32Mueller, Erika?34912",
     "109", "SEPA-DD SOLL RUECKBEL. CORE", "Mueller, Erika", "DE02370501980001234567",
     "ORG BT000000098,50 PLUS ENTG. 10,50 RUECKGABE", "E2E-2026-0042", "M-0042", "DE98ZZZ09999999999", "912", true},
    {"a direct debit of a member's bank (code 105) with a different payer",
     "2601150115DR30,00NDDTNONREF",
     "105?00SEPA-BASISLASTSCHRIFT?20EREF+BEITRAG-2026-Q1-0042?21KREF+LS-2026-01?22MREF+M-0042?23CRED+DE98ZZZ0999999999"
     "9?24SVWZ+Beitrag 1. Quartal?25ABWA+Mieterverein am Rhein?30COLSDE33?31DE02370501980001234567?32Mieterverein",
     "105", "SEPA-BASISLASTSCHRIFT", "Mieterverein", "DE02370501980001234567", "Beitrag 1. Quartal",
     "BEITRAG-2026-Q1-0042", "M-0042", "DE98ZZZ09999999999", "", false},
    {"free text without subfields",
     "2601150115CR5,00NMSCNONREF",
     "Einzahlung Kasse\r\nBeitrag Meier",
     "", "", "", "", "Einzahlung Kasse Beitrag Meier", "", "", "", "", false},
};

TEST(Mt940Reading, TransactionDetailsWithSubfieldsAndSepaKeywords) {
  for (const DetailsCase& c : kDetails) {
    SCOPED_TRACE(c.name);
    auto file = parseText(statement(":61:" + c.line61 + "\r\n:86:" + c.field86 + "\r\n"));
    const StatementEntry& e = onlyEntry(file);
    EXPECT_EQ(e.transactionCode, c.transactionCode);
    EXPECT_EQ(e.bookingText, c.bookingText);
    EXPECT_EQ(e.counterpartyName, c.counterparty);
    EXPECT_EQ(e.counterpartyAccount.iban, c.iban);
    EXPECT_EQ(e.purpose, c.purpose);
    EXPECT_EQ(e.endToEndId, c.endToEnd);
    EXPECT_EQ(e.mandateReference, c.mandate);
    EXPECT_EQ(e.creditorId, c.creditorId);
    EXPECT_EQ(e.returnReason, c.returnReason);
    EXPECT_EQ(e.isReturnedDebit(), c.returnedDebit);
  }
}

TEST(Mt940Reading, RemittanceLinesAsDeliveredAndJoined) {
  auto file = parseText(statement(":61:2601150115CR60,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20SVWZ+1000000047112 Beitra?21g "
                                  "2026 Mitglied 4711?32Erika Mueller\r\n"));
  const StatementEntry& e = onlyEntry(file);
  EXPECT_EQ(e.remittanceLines, (std::vector<std::string>{"SVWZ+1000000047112 Beitra", "g 2026 Mitglied 4711"}));
  EXPECT_EQ(e.remittanceText, "SVWZ+1000000047112 Beitra g 2026 Mitglied 4711");  // the first piece is short
  EXPECT_EQ(e.purpose, "1000000047112 Beitra g 2026 Mitglied 4711");
}

TEST(Mt940Reading, CharacterSetsAreDetectedOrChosen) {
  // "Müller, Jürgen" in ?32, written by bank programs in four character sets.
  const std::string name = "M\xC3\xBCller, J\xC3\xBCrgen";  // UTF-8
  auto bytesIn = [&](CodePage cp, bool utf8) {
    std::string text = statement(":61:2601150115CR5,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Beitrag?32" + name + "\r\n");
    return utf8 ? text : utf8ToCodePage(text, cp);
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* encoding;
  };
  const Case cases[] = {
      {"UTF-8", bytesIn(CodePage::Latin1, true), "UTF-8"},
      {"ISO-8859-1", bytesIn(CodePage::Latin1, false), "ISO-8859-1"},
      {"CP850 (DOS)", bytesIn(CodePage::Cp850, false), "CP850"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = parseText(c.bytes);
    EXPECT_EQ(onlyEntry(file).counterpartyName, name);
    if (file) {
      EXPECT_EQ(file->encoding, c.encoding);
    }
  }
  // Chosen by the administrator when a file is too short to tell.
  ParseOptions options;
  options.currentYear = 2026;
  options.encoding = TextEncoding::Cp850;
  auto chosen = parseStatementBytes(bytesIn(CodePage::Cp850, false), "dos.sta", options);
  EXPECT_EQ(onlyEntry(chosen).counterpartyName, name);
  EXPECT_EQ(encodingFromName("iso-8859-1"), TextEncoding::Latin1);
  EXPECT_EQ(encodingFromName("CP850"), TextEncoding::Cp850);
  EXPECT_EQ(encodingFromName("klingonisch"), std::nullopt);
}

TEST(Mt940Reading, LineEndsSeparatorsAndSeveralStatements) {
  const std::string two = statement(":61:2601150115CR5,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Beitrag Januar\r\n",
                                    "DE89370400440532013000", "C260131EUR1005,00", "00001/001", "STARTUMS") +
                          statement(":61:2602150215CR7,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Beitrag Februar\r\n",
                                    "DE89370400440532013000", "C260228EUR1007,00", "00002/001", "STARTUMS");
  auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"CR LF with separators", two},
      {"LF only", replaceAll(two, "\r\n", "\n")},
      {"CR only", replaceAll(two, "\r\n", "\r")},
      {"no separators", replaceAll(two, "-\r\n", "")},
      {"blank lines instead of separators", replaceAll(two, "-\r\n", "\r\n\r\n")},
      {"SWIFT envelope and control bytes", "\x01{1:F01COLSDE33AXXX0000000000}{2:O940}{4:\r\n" +
                                               replaceAll(two, "-\r\n", "-}\r\n") + "\x03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = parseText(c.bytes);
    ZEV_ASSERT_OK(file);
    ASSERT_EQ(file->statements.size(), 2u);
    EXPECT_EQ(file->statements[0].entries.at(0).purpose, "Beitrag Januar");
    EXPECT_EQ(file->statements[1].entries.at(0).purpose, "Beitrag Februar");
    EXPECT_EQ(file->statements[1].statementNumber, "00002/001");
    EXPECT_TRUE(file->statements[1].notes.empty());
  }
}

TEST(Mt940Reading, EntriesThatDoNotAddUpAreNotedNotHidden) {
  auto file = parseText(statement(":61:2601150115CR5,00NTRFNONREF\r\n", "37040044/0532013000", "C260131EUR1000,00"));
  ZEV_ASSERT_OK(file);
  ASSERT_EQ(file->statements[0].notes.size(), 1u);
  EXPECT_EQ(file->statements[0].notes[0],
            "Die Umsätze ergeben nicht den Schlusssaldo: Anfangssaldo 1000,00 + Umsätze 5,00 = 1005,00, Schlusssaldo "
            "laut Bank 1000,00 EUR.");
}

TEST(Mt940Reading, TheSameStatementHasTheSameIdentityAndOthersDiffer) {
  // Banks write ":20:STARTUMS" and ":28C:0" every day; the balances tell the days apart.
  const std::string day1 = statement(":61:2601150115CR5,00NTRFNONREF\r\n:61:2601150115CR5,00NTRFNONREF\r\n",
                                     "37040044/0532013000", "C260131EUR1010,00", "0");
  const std::string day2 = statement(":61:2601160116CR5,00NTRFNONREF\r\n", "37040044/0532013000",
                                     "C260131EUR1005,00", "0");
  auto first = parseText(day1, "montag.sta");
  auto again = parseText(day1, "kopie_von_montag.sta");
  auto other = parseText(day2, "dienstag.sta");
  ZEV_ASSERT_OK(first);
  ZEV_ASSERT_OK(again);
  ZEV_ASSERT_OK(other);
  EXPECT_EQ(first->statements[0].key(), again->statements[0].key());  // another file name, the same statement
  EXPECT_NE(first->statements[0].key(), other->statements[0].key());
  const auto& entries = first->statements[0].entries;
  EXPECT_EQ(entries[0].key, again->statements[0].entries[0].key);
  EXPECT_NE(entries[0].key, entries[1].key);  // two equal payments on one day stay two
  EXPECT_NE(entries[0].key.find(first->statements[0].key()), std::string::npos);
}

}  // namespace
}  // namespace zev::payments::statements::test
